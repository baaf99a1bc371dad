#include "tools/command_line.hpp"

#include <array>

#include "tools/palette_commands.hpp"

namespace murvo::tool {

namespace {

struct Rules {
  std::string_view command;
  std::size_t fewest_operands;
  std::size_t most_operands;
  bool output_allowed;
  bool output_needed;
  bool dry_run_allowed;
  bool binary_output;
};

constexpr std::array<Rules, 8> kRules = {{
    {"cfg-decode", 1, 1, true, false, false, false},
    {"cfg-encode", 1, 1, true, true, false, true},
    {"cfg-check", 1, 2, false, false, false, false},
    {"palette-show", 0, 1, false, false, false, false},
    {"palette-convert", 1, 1, true, true, false, false},  // text formats may go to stdout
    {"palette-export", 0, 1, true, true, false, false},
    {"weapons-export", 0, 2, true, false, false, false},
    {"weapons-import", 1, 3, false, false, true, false},
}};

constexpr std::array<CommandHelp, 8> kCommands = {{
    {"cfg-decode", "cfg-decode FILE [-o OUT.csv]",
     "Writes the field description file FILE as CSV (name,offset,size), to standard output\n"
     "unless -o names a file."},
    {"cfg-encode", "cfg-encode FILE.csv -o OUT",
     "Writes a field description file from CSV in the form cfg-decode writes."},
    {"cfg-check", "cfg-check FILE [murvo.exe]",
     "Reports every problem of the field description file FILE, one a line: values at no\n"
     "valid position, values beyond the end of the game executable, fields whose values\n"
     "share bytes, text fields not 14 bytes wide, fields of size 0 or 3, more than 155\n"
     "entries. Exits 0 when there are none, 1 when there are."},
    {"palette-show", "palette-show [FILE] [--from FMT]",
     "Shows the 256 colours of a palette, the one in murvo.exe unless FILE is given\n"
     "(in any format palette-convert reads), as a 16 x 16 grid of cells with their\n"
     "index: in 24-bit colour when COLORTERM is truecolor or 24bit, else in the\n"
     "nearest of the 256 xterm colours; as a table of index and #rrggbb when\n"
     "standard output is no terminal or NO_COLOR is set. --first-256 as for\n"
     "palette-convert."},
    {"palette-convert", "palette-convert IN -o OUT [--from FMT] [--to FMT]",
     "Converts a palette between the formats riff (RIFF PAL, what \"Change palettte\"\n"
     "imports), jasc (JASC-PAL), gpl (GIMP), act (Photoshop, 768 or 772 bytes), vga\n"
     "(768 bytes of 6-bit values, as the game holds them), png (a 16 x 16 swatch;\n"
     "read from an indexed PNG's colours or a swatch) and, as a source only, exe\n"
     "(murvo.exe). IN's format is told by its content, then its name, unless --from\n"
     "names it; OUT's is --to, else its extension (.pal is riff), else riff. Index\n"
     "order is kept. Fewer than 256 colours are filled with black; more are refused\n"
     "unless --first-256 keeps the first 256. The game's 6-bit values go to 8 bits\n"
     "as (v << 2) | (v >> 4) and come back exactly."},
    {"palette-export", "palette-export [murvo.exe] -o FILE [--format FMT]",
     "Writes the game's palette in the format FMT (see palette-convert), else the\n"
     "one FILE's extension says, else riff. Imported with \"Change palettte\", any of\n"
     "them gives back exactly the same colours."},
    {"weapons-export", "weapons-export [murvoed.cfg [murvo.exe]] [-o FILE.csv]",
     "Writes the 40 weapons' values as CSV: a row a weapon, its name first, a column a\n"
     "field, each value as the editor shows it; to standard output unless -o names a file."},
    {"weapons-import", "weapons-import FILE.csv [murvoed.cfg [murvo.exe]] [--dry-run]",
     "Writes the changed cells of a sheet that weapons-export wrote back into the game\n"
     "executable, under the editor's own ranges and encodings. Every cell is checked first:\n"
     "with one bad cell nothing is written. --dry-run only lists what would change."},
}};

const Rules* FindRules(std::string_view command) {
  for (const Rules& rules : kRules) {
    if (rules.command == command) return &rules;
  }
  return nullptr;
}

struct LongOption {
  std::string_view name;
  bool takes_argument;
};
constexpr std::array<LongOption, 8> kLongOptions = {{
    {"dry-run", false},
    {"first-256", false},
    {"format", true},
    {"from", true},
    {"help", false},
    {"output", true},
    {"to", true},
    {"version", false},
}};

std::string CheckRules(const CommandLine& line) {
  const Rules* rules = FindRules(line.command);
  if (rules == nullptr) return "unknown command '" + line.command + "'";
  const std::string who = line.command + ": ";
  if (line.operands.size() < rules->fewest_operands) return who + "missing file operand";
  if (line.operands.size() > rules->most_operands) {
    return who + "extra operand '" + line.operands[rules->most_operands] + "'";
  }
  if (line.output && !rules->output_allowed) return who + "takes no --output";
  if (!line.output && rules->output_needed) return who + "needs --output FILE (-o FILE)";
  if (line.output && line.output->empty()) return who + "--output needs a file name";
  if (line.output && *line.output == "-" && rules->binary_output) {
    return who + "writes a binary file, not to standard output";
  }
  if (line.dry_run && !rules->dry_run_allowed) return who + "takes no --dry-run";
  return PaletteOptionProblem(line);
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  std::vector<std::string> words;
  auto fail = [&](std::string message) {
    parsed.usage_error = std::move(message);
    return parsed;
  };
  auto set_value = [](std::optional<std::string>& option, std::string_view value) -> bool {
    if (option) return false;
    option = std::string(value);
    return true;
  };

  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || arg == "-" || !arg.starts_with('-')) {
      words.emplace_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg.starts_with("--")) {
      const std::string_view body = arg.substr(2);
      const std::size_t equals = body.find('=');
      const std::string_view name = body.substr(0, equals);
      const LongOption* found = nullptr;
      int matches = 0;
      for (const LongOption& option : kLongOptions) {
        if (option.name == name) {
          found = &option;
          matches = 1;
          break;
        }
        if (option.name.starts_with(name)) {
          found = &option;
          ++matches;
        }
      }
      if (matches == 0) return fail("unrecognized option '--" + std::string(name) + "'");
      if (matches > 1) return fail("option '--" + std::string(name) + "' is ambiguous");
      if (!found->takes_argument && equals != std::string_view::npos) {
        return fail("option '--" + std::string(found->name) + "' doesn't allow an argument");
      }
      if (found->takes_argument) {
        const std::string option(found->name);
        std::string_view value;
        if (equals != std::string_view::npos) {
          value = body.substr(equals + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          return fail("option '--" + option + "' requires an argument");
        }
        std::optional<std::string>& slot = option == "output"   ? line.output
                                           : option == "format" ? line.format
                                           : option == "from"   ? line.from
                                                                : line.to;
        if (!set_value(slot, value)) return fail("--" + option + " given twice");
      } else if (found->name == "first-256") {
        line.first_256 = true;
      } else if (found->name == "dry-run") {
        line.dry_run = true;
      } else if (found->name == "help") {
        line.help = true;
      } else {
        line.version = true;
      }
    } else {
      for (std::size_t at = 1; at < arg.size(); ++at) {
        const char option = arg[at];
        if (option == 'o') {
          std::string_view value = arg.substr(at + 1);
          if (value.empty()) {
            if (i + 1 >= args.size()) return fail("option requires an argument -- 'o'");
            value = args[++i];
          }
          if (!set_value(line.output, value)) return fail("--output given twice");
          break;
        }
        if (option == 'n') {
          line.dry_run = true;
        } else if (option == 'h') {
          line.help = true;
        } else if (option == 'V') {
          line.version = true;
        } else {
          return fail(std::string("invalid option -- '") + option + "'");
        }
      }
    }
  }

  if (!words.empty()) {
    line.command = words.front();
    line.operands.assign(words.begin() + 1, words.end());
  }
  if (line.help || line.version) {
    if (!line.command.empty() && !FindRules(line.command)) {
      return fail("unknown command '" + line.command + "'");
    }
    return parsed;
  }
  if (line.command.empty()) return fail("no command given");
  if (std::string error = CheckRules(line); !error.empty()) return fail(std::move(error));
  return parsed;
}

std::span<const CommandHelp> Commands() {
  return kCommands;
}

const CommandHelp* FindCommand(std::string_view name) {
  for (const CommandHelp& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::string GeneralHelp() {
  std::string text =
      "Usage: murvoed-tool COMMAND [OPTION]... [FILE]...\n"
      "Reads and writes the files of the MurvoEd weapons and palette editor.\n\n"
      "Commands:\n";
  for (const CommandHelp& command : kCommands) {
    text += "  " + std::string(command.synopsis) + "\n";
  }
  text +=
      "\nOptions:\n"
      "  -o, --output=FILE  write to FILE (whole or not at all; \"-\" is standard output\n"
      "                     for the CSV outputs and the text palettes, jasc and gpl)\n"
      "  -n, --dry-run      weapons-import: list the changes, write nothing\n"
      "      --from=FMT     palette-show, palette-convert: the input's palette format\n"
      "      --to=FMT       palette-convert: the output's palette format\n"
      "      --format=FMT   palette-export: the output's palette format\n"
      "      --first-256    palette-show, palette-convert: keep the first 256 colours\n"
      "                     of a longer palette\n"
      "  -h, --help         show this help, or a command's help after its name\n"
      "  -V, --version      show the version\n\n"
      "murvoed.cfg and murvo.exe are looked for in the current directory, letter case\n"
      "ignored. Names in CSV are UTF-8 glyphs of code page 437; a byte without a glyph of\n"
      "its own is written \\xNN (two hex digits), and a backslash \\\\.\n\n"
      "Exit status: 0 on success, 1 when a check finds problems or an operation fails,\n"
      "2 for a usage error.\n";
  return text;
}

std::string CommandHelpText(const CommandHelp& command) {
  return "Usage: murvoed-tool " + std::string(command.synopsis) + "\n" + std::string(command.text) +
         "\n";
}

}  // namespace murvo::tool

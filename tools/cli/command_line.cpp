#include "tools/cli/command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <variant>

#include "tools/cli/options.hpp"
#include "tools/text/message_text.hpp"

namespace murvo::tool {

namespace {

// An option's getopt_long code: its letter, or a number past every letter.
constexpr int kFirstLongOnly = 256;

int CodeOf(const OptionEntry& option, std::size_t index) {
  return option.letter != 0 ? option.letter : kFirstLongOnly + static_cast<int>(index);
}

// getopt_long's tables, made from the options' rows.
struct GetoptTables {
  std::string short_options;
  std::vector<option> long_options;
};

const GetoptTables& Getopt() {
  static const GetoptTables tables = [] {
    // A leading '-' hands the operands over in order, whatever POSIXLY_CORRECT says; ':'
    // reports a missing argument apart from an unknown option.
    GetoptTables made{"-:", {}};
    const std::span<const OptionEntry> options = Options();
    for (std::size_t i = 0; i < options.size(); ++i) {
      const OptionEntry& entry = options[i];
      if (entry.letter != 0) {
        made.short_options += entry.letter;
        if (entry.argument == OptionArgument::kRequired) made.short_options += ':';
      }
      const int has_arg = entry.argument == OptionArgument::kNone       ? no_argument
                          : entry.argument == OptionArgument::kRequired ? required_argument
                                                                        : optional_argument;
      made.long_options.push_back({entry.name.data(), has_arg, nullptr, CodeOf(entry, i)});
    }
    made.long_options.push_back({nullptr, 0, nullptr, 0});
    return made;
  }();
  return tables;
}

const OptionEntry* OptionOfCode(int code) {
  const std::span<const OptionEntry> options = Options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (CodeOf(options[i], i) == code) return &options[i];
  }
  return nullptr;
}

std::string_view LongName(int id) {
  const OptionEntry* entry = OptionOfCode(id);
  return entry != nullptr ? entry->name : std::string_view();
}

// getopt_long's own messages go to standard error at once; these are the same words, kept
// for the caller to print with the rest.
std::string OptionError(std::string_view arg, int code, int optopt_value) {
  const bool is_long = arg.starts_with("--");
  // The BSD getopt_long (mingw's, macOS's) returns ':' also for an argument given to an
  // option that takes none: a long option written with '=' has its argument.
  const bool has_argument = is_long && arg.find('=') != std::string_view::npos;
  if (code == ':' && !has_argument) {
    if (is_long)
      return "option '--" + std::string(LongName(optopt_value)) + "' requires an argument";
    return std::string("option requires an argument -- '") + static_cast<char>(optopt_value) + "'";
  }
  if (!is_long) return std::string("invalid option -- '") + static_cast<char>(optopt_value) + "'";
  const std::string_view body = arg.substr(2);
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  std::vector<std::string_view> matches;
  for (const OptionEntry& entry : Options()) {
    const std::string_view candidate = entry.name;
    if (candidate == name) {
      matches = {candidate};
      break;
    }
    if (candidate.starts_with(name)) matches.push_back(candidate);
  }
  if (matches.empty()) return "unrecognized option '--" + std::string(name) + "'";
  if (matches.size() > 1) return "option '--" + std::string(name) + "' is ambiguous";
  return "option '--" + std::string(matches.front()) + "' doesn't allow an argument";
}

bool Has(const CommandEntry& entry, std::uint16_t option_bit) {
  return (entry.options & option_bit) != 0;
}

const std::vector<const OptionEntry*>& InCheckOrder() {
  static const std::vector<const OptionEntry*> order = [] {
    std::vector<const OptionEntry*> options;
    for (const OptionEntry& option : Options()) options.push_back(&option);
    std::stable_sort(options.begin(), options.end(),
                     [](const auto* a, const auto* b) { return a->checked < b->checked; });
    return options;
  }();
  return order;
}

// Whether the option was given, with or without a value.
bool Given(const OptionEntry& option, CommandLine& line) {
  // --backup may come without its CONTROL; --suffix, which also asks for a backup, is
  // named for itself.
  if (option.asks_backup && option.argument == OptionArgument::kOptional) {
    return line.backup.asked && !line.backup.suffix;
  }
  const OptionSlot slot = option.slot(line);
  if (auto* text = std::get_if<std::optional<std::string>*>(&slot)) return (*text)->has_value();
  if (auto* flag = std::get_if<bool*>(&slot)) return **flag;
  return !(*std::get_if<std::vector<std::string>*>(&slot))->empty();
}

std::string CheckRules(CommandLine& line, CommandTable commands) {
  const CommandEntry* entry = FindCommand(commands, line.command);
  if (entry == nullptr) {
    std::string message = "unknown command '" + line.command + "'";
    if (auto near = NearestCommand(commands, line.command)) {
      message += "; did you mean '" + std::string(*near) + "'?";
    }
    return message;
  }
  const std::string who = line.command + ": ";
  if (line.operands.size() < entry->fewest_operands) return who + "missing file operand";
  const auto most = static_cast<std::size_t>(
      std::count(entry->operands.begin(), entry->operands.end(), Operand::kOther));
  if (line.operands.size() > most) return who + "extra operand '" + line.operands[most] + "'";
  if (line.output && !Has(*entry, kTakesOutput)) return who + "takes no --output";
  if (!line.output && Has(*entry, kNeedsOutput)) return who + "needs --output FILE (-o FILE)";
  if (line.output && line.output->empty()) return who + "--output needs a file name";
  if (line.output && *line.output == "-" && Has(*entry, kBinaryOutput)) {
    return who + "writes a binary file, not to standard output";
  }
  // The file names are checked for being empty once the options that give them are known
  // to be taken.
  std::uint8_t names_checked_after = 0;
  for (const OptionEntry& option : Options()) {
    if (option.names_file) names_checked_after = std::max(names_checked_after, option.checked);
  }
  auto empty_name = [&] {
    for (const OptionEntry& option : Options()) {
      const OptionSlot slot = option.slot(line);
      const auto* name = std::get_if<std::optional<std::string>*>(&slot);
      if (option.names_file && name != nullptr && **name && (**name)->empty()) return true;
    }
    return false;
  };
  bool names_checked = false;
  for (const OptionEntry* option : InCheckOrder()) {
    if (!names_checked && option->checked > names_checked_after) {
      if (empty_name()) return who + "an option names an empty file name";
      names_checked = true;
    }
    if (option->taken_by != 0 && !Has(*entry, option->taken_by) && Given(*option, line)) {
      return who + "takes no " + std::string(option->shown);
    }
  }
  if (!names_checked && empty_name()) return who + "an option names an empty file name";
  return entry->check != nullptr ? entry->check(line) : std::string();
}

// The game's files named by --cfg and --exe take their operands' places, so the operands
// that are left fill the other places in order. Operands that stand for a game file move
// to `cfg` and `exe`; `operands` keeps the rest, and any beyond what the command takes.
void AssignOperands(const CommandEntry& entry, CommandLine& line) {
  std::vector<Operand> places;
  for (const Operand place : entry.operands) {
    if (place == Operand::kCfg && line.cfg) continue;
    if (place == Operand::kExe && line.exe) continue;
    places.push_back(place);
  }
  std::vector<std::string> others;
  for (std::size_t i = 0; i < line.operands.size(); ++i) {
    const Operand place = i < places.size() ? places[i] : Operand::kOther;
    if (place == Operand::kCfg) {
      line.cfg = line.operands[i];
    } else if (place == Operand::kExe) {
      line.exe = line.operands[i];
    } else {
      others.push_back(line.operands[i]);
    }
  }
  line.operands = std::move(others);
}

// Help lines end before column 80, so that an 80-column terminal never wraps them.
constexpr std::size_t kHelpWidth = 79;

// The text broken at blanks into lines of at most `width` columns, the lines after the first
// indented by `indent`.
std::string Wrapped(const std::string& text, std::size_t width, std::size_t indent) {
  std::string out;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line = std::string(indent, ' ');
    } else if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) {
      line += ' ';
    }
    line += word;
    at = end + 1;
  }
  return out + line + "\n";
}

// An option's lines of --help: its spellings, then its text from column 24, on a line of
// its own when the spellings reach that far.
std::string OptionHelp(const OptionEntry& option) {
  constexpr std::size_t kTextColumn = 23;
  std::string left = option.letter != 0 ? std::string("  -") + option.letter + ", " : "      ";
  left += "--" + std::string(option.name);
  if (option.argument == OptionArgument::kRequired) left += "=" + std::string(option.placeholder);
  if (option.argument == OptionArgument::kOptional) {
    left += "[=" + std::string(option.placeholder) + "]";
  }
  if (left.size() + 2 > kTextColumn) {
    left += "\n";
    left.append(kTextColumn, ' ');
  } else {
    left.resize(kTextColumn, ' ');
  }
  std::string text;
  for (const char c : option.help) {
    text += c;
    if (c == '\n') text.append(kTextColumn, ' ');
  }
  return left + text + "\n";
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args, CommandTable commands) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  std::vector<std::string> words;
  auto fail = [&](std::string message) {
    // The command, when one was named before the fault, so that its help can be offered.
    if (line.command.empty() && !words.empty()) line.command = words.front();
    parsed.usage_error = std::move(message);
    return parsed;
  };

  // getopt_long works on a mutable argv of its own. No option is a digit, so a negative
  // number ("blood -1") is an operand: it is hidden from getopt_long and given back as typed.
  std::vector<std::string> storage = {"murvoed-tool"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  std::map<const char*, std::string> negative_numbers;
  for (std::string& arg : storage) {
    if (arg.size() >= 2 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1]))) {
      const std::string typed = arg;
      arg[0] = 'N';
      negative_numbers[arg.data()] = typed;
    }
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());
  auto as_typed = [&](const char* word) {
    const auto found = negative_numbers.find(word);
    return found == negative_numbers.end() ? std::string(word) : found->second;
  };

  opterr = 0;
  optind = 0;  // glibc: start afresh, as for a new program
  for (;;) {
    const int previous = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv.data(), Getopt().short_options.c_str(),
                                 Getopt().long_options.data(), nullptr);
    if (code == -1) break;
    if (code == 1) {
      words.push_back(as_typed(optarg));
      continue;
    }
    const OptionEntry* option = OptionOfCode(code);
    if (option == nullptr) {
      // The word at fault is the one getopt_long was reading: one back once it moved on.
      const int at = std::min(optind > previous ? optind - 1 : previous, argc - 1);
      return fail(OptionError(storage[static_cast<std::size_t>(at)], code, optopt));
    }
    if (option->asks_backup) line.backup.asked = true;
    const OptionSlot slot = option->slot(line);
    if (auto* flag = std::get_if<bool*>(&slot)) {
      **flag = true;
    } else if (auto* list = std::get_if<std::vector<std::string>*>(&slot)) {
      (*list)->push_back(as_typed(optarg));
    } else if (optarg != nullptr) {  // --backup may come without its CONTROL
      std::optional<std::string>& text = **std::get_if<std::optional<std::string>*>(&slot);
      if (text) return fail(std::string(option->shown) + " given twice");
      text = as_typed(optarg);
    }
  }
  for (int i = optind; i < argc; ++i) words.push_back(as_typed(argv[static_cast<std::size_t>(i)]));

  if (!words.empty()) {
    line.command = words.front();
    line.operands.assign(words.begin() + 1, words.end());
  }
  if (line.help || line.version) {
    if (!line.command.empty() && !FindCommand(commands, line.command)) {
      return fail(CheckRules(line, commands));
    }
    return parsed;
  }
  if (line.command.empty()) return fail("no command given");
  if (const CommandEntry* entry = FindCommand(commands, line.command)) {
    AssignOperands(*entry, line);
  }
  if (std::string error = CheckRules(line, commands); !error.empty()) {
    return fail(std::move(error));
  }
  BackupDecision backup = DecideBackup(line.backup, std::getenv("VERSION_CONTROL"),
                                       std::getenv("SIMPLE_BACKUP_SUFFIX"));
  if (backup.error) return fail(line.command + ": " + *backup.error);
  line.backup_choice = std::move(backup.choice);
  return parsed;
}

bool TakesBackup(const CommandEntry& entry) {
  return Has(entry, kTakesBackup | kTakesOutput);
}

const CommandEntry* FindCommand(CommandTable commands, std::string_view name) {
  for (const CommandEntry& command : commands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::optional<std::string_view> NearestCommand(CommandTable commands, std::string_view name) {
  std::optional<std::string_view> nearest;
  std::size_t best = 3;  // at most two letters away
  for (const CommandEntry& command : commands) {
    const std::size_t distance = EditDistance(name, command.name);
    if (distance < best) {
      best = distance;
      nearest = command.name;
    }
  }
  if (!nearest) {
    // "export" for "weapons-export": a part of exactly one name.
    for (const CommandEntry& command : commands) {
      if (name.size() >= 3 && command.name.find(name) != std::string_view::npos) {
        if (nearest) return std::nullopt;
        nearest = command.name;
      }
    }
  }
  return nearest;
}

std::string GeneralHelp(CommandTable commands) {
  std::string text =
      "Usage: murvoed-tool COMMAND [OPTION]... [FILE]...\n"
      "Reads and writes the files of the MurvoEd weapons and palette editor.\n\n"
      "Commands (CFG: a field description file, murvoed.cfg unless named; EXE: the\n"
      "game executable, murvo.exe unless named):\n";
  std::size_t column = 0;
  for (const CommandEntry& command : commands) {
    column = std::max(column, command.name.size() + command.arguments.size() + 5);
  }
  for (const CommandEntry& command : commands) {
    std::string left = "  " + std::string(command.name) + " " + std::string(command.arguments);
    left.resize(column, ' ');
    text += left + std::string(command.summary) + "\n";
  }
  text += "\nOptions:\n";
  for (const OptionEntry& option : Options()) text += OptionHelp(option);
  text +=
      "\n"
      "murvoed.cfg, murvo.exe and murvo.dat are looked for in the current directory,\n"
      "letter case ignored; a file named on the command line is taken as written, and\n"
      "\"-\" as an input reads standard input. Names in CSV are UTF-8 glyphs of code\n"
      "page 437; a byte without a glyph of its own is written \\xNN (two hex digits),\n"
      "and a backslash \\\\. A replaced file keeps its owner and permissions but is a\n"
      "new file: a hard link to it keeps the old contents.\n\n"
      "Exit status: 0 on success, 1 when a check finds problems or an operation fails,\n"
      "2 for a usage error.\n";
  return text;
}

std::string CommandHelpText(const CommandEntry& command) {
  std::string summary(command.summary);
  if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(summary[0]));
  std::string synopsis(command.synopsis);
  std::string text(command.text);
  if (TakesBackup(command)) {
    synopsis += " [-b|--backup[=CONTROL]] [--suffix=SUFFIX]";
    text +=
        " -b or --backup backs up each file before it changes, as cp does (FILE~, or "
        "FILE.~N~ where numbered backups exist), keeping its owner, permissions and "
        "times; a backup that cannot be made stops the command before anything is "
        "written.";
  }
  return Wrapped("Usage: murvoed-tool " + synopsis, kHelpWidth, 6) + summary + ".\n\n" +
         Wrapped(text, kHelpWidth, 0);
}

}  // namespace murvo::tool

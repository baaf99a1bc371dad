/*
 * Turns the words of a command line into a filled CommandLine or a single usage error, and writes
 * the help texts. One command table serves both jobs. Parsing runs in a fixed order: getopt_long
 * reads options and collects the other words, the first word becomes the command, AssignOperands
 * moves game files out of the operands, CheckRules tests the result against the command's row, and
 * DecideBackup settles the backup. getopt_long keeps its state in globals of the process, so two
 * parses must not run at the same time.
 */
#include "tools/command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>

#include "tools/palette_commands.hpp"

namespace murvo::tool {

namespace {

// Meant for building rows. Has() is true when any one of the bits is set, so testing a row against
// this sum would not show that it takes all three options.
constexpr std::uint16_t kGameFiles = kTakesCfg | kTakesExe | kTakesDirectory;

// The table is a local static, built once and then left alone, so pointers and views into it stay
// good until the program ends. Its order is the order of the general help, and it also settles
// ties in NearestCommand.
const std::vector<CommandEntry>& CommandTable() {
  using enum Operand;
  // The number after the help text is the fewest operands that must be left once game files are
  // taken out, and the list after it gives the places in order. weapons-import has 1 and {kOther,
  // kCfg, kExe}: the sheet is required, while CFG and EXE may be left out. Places of kOther stand
  // before the game files' places, so a required file is filled first.
  static const std::vector<CommandEntry> table = {
      {"blood",
       "[N]",
       "print or set the blood amount",
       "blood [N] [-C DIR]",
       "Without N, prints the blood amount that murvo.dat holds at bytes 15-16. With N, sets "
       "it as \"Change amount of blood\" does: 0 to 32767, only those two bytes written, in "
       "place.",
       0,
       {kOther},
       kTakesDirectory | kTakesBackup},
      {"cfg-check",
       "[CFG [EXE]]",
       "check a field description file",
       "cfg-check [CFG [EXE]] [--cfg CFG] [--exe EXE] [-C DIR]",
       "Reports every problem of the field description file CFG (murvoed.cfg unless named), "
       "one a line: values at no valid position, values beyond the end of the game "
       "executable, fields whose values share bytes, text fields not 14 bytes wide, fields "
       "of size 0 or 3, more than 155 entries. At most a screenful is listed, then how many "
       "more there are. Exits 0 when there are none, 1 when there are.",
       0,
       {kCfg, kExe},
       kGameFiles},
      {"cfg-decode",
       "CFG [-o OUT.csv]",
       "field description file to CSV",
       "cfg-decode CFG [-o OUT.csv]",
       "Writes the field description file CFG as CSV (name,offset,size), to standard output "
       "unless -o names a file.",
       1,
       {kOther},
       kTakesOutput},
      {"cfg-encode",
       "FILE.csv -o OUT",
       "CSV to field description file",
       "cfg-encode FILE.csv -o OUT",
       "Writes a field description file from CSV in the form cfg-decode writes.",
       1,
       {kOther},
       kTakesOutput | kNeedsOutput | kBinaryOutput},
      {"demo",
       "DIR",
       "write made-up game files",
       "demo DIR",
       "Writes an invented murvo.exe, murvoed.cfg, murvo.dat and three palette files into "
       "DIR (made when missing), to try the editor with. Nothing in them comes from the game.",
       1,
       {kOther},
       kTakesBackup},
      {"palette-convert",
       "IN -o OUT",
       "convert a palette between formats",
       "palette-convert IN -o OUT [--from FMT] [--to FMT] [--first-256] [-C DIR]",
       "Converts a palette between the formats riff (RIFF PAL, what \"Change palettte\" "
       "imports), jasc (JASC-PAL), gpl (GIMP), act (Photoshop, 768 or 772 bytes), vga (768 "
       "bytes of 6-bit values, as the game holds them), png (a 16 x 16 swatch; read from an "
       "indexed PNG's colours or a swatch) and, as a source only, exe (murvo.exe). IN's "
       "format is told by its content, then its name, unless --from names it; OUT's is --to, "
       "else its extension (.pal is riff), else riff. Index order is kept. Fewer than 256 "
       "colours are filled with black; more are refused unless --first-256 keeps the first "
       "256. The game's 6-bit values go to 8 bits as (v << 2) | (v >> 4) and come back "
       "exactly. Only jasc and gpl go to standard output (-o -).",
       1,
       {kOther},
       kTakesOutput | kNeedsOutput | kTakesDirectory | kTakesFrom | kTakesTo},
      {"palette-export",
       "[EXE] -o FILE",
       "the game's palette as a file",
       "palette-export [EXE] -o FILE [--format FMT] [--exe EXE] [-C DIR]",
       "Writes the game's palette in the format FMT (see palette-convert), else the one "
       "FILE's extension says, else riff. Imported with \"Change palettte\" (after a "
       "palette-convert to riff where it is another format), it gives back exactly the same "
       "colours.",
       0,
       {kExe},
       kTakesOutput | kNeedsOutput | kTakesExe | kTakesDirectory | kTakesFormat},
      {"palette-import",
       "FILE.pal [EXE]",
       "a .pal file into the game's palette",
       "palette-import FILE.pal [EXE] [--dry-run] [--exe EXE] [-C DIR]",
       "Does what \"Change palettte\" does with FILE.pal, after checking that it is a RIFF "
       "palette file of at least 256 entries. --dry-run only counts the colours that would "
       "change.",
       1,
       {kOther, kExe},
       kTakesDryRun | kTakesExe | kTakesDirectory | kTakesBackup},
      {"palette-show",
       "[FILE]",
       "the 256 colours in the terminal",
       "palette-show [FILE] [--from FMT] [--first-256] [--exe EXE] [-C DIR]",
       "Shows the 256 colours of a palette, the one in murvo.exe unless FILE is given (in any "
       "format palette-convert reads), as a 16 x 16 grid of cells with their index: in 24-bit "
       "colour when COLORTERM is truecolor or 24bit, else in the nearest of the 256 xterm "
       "colours; as a table of index and #rrggbb when standard output is no terminal or "
       "NO_COLOR is set. --from and --first-256 as for palette-convert.",
       0,
       {kOther},
       kTakesExe | kTakesDirectory | kTakesFrom},
      {"weapons-diff",
       "A.exe B.exe",
       "the weapon values that differ",
       "weapons-diff A.exe B.exe [--cfg CFG] [-C DIR]",
       "Lists every value that differs between two game executables, by weapon and field, "
       "with both values as the editor shows them. Exits 0 when none differ, 1 when some "
       "do, 2 on trouble.",
       2,
       {kOther, kOther},
       kTakesCfg | kTakesDirectory},
      {"weapons-export",
       "[CFG [EXE]] [-o FILE.csv]",
       "the 40 weapons as a CSV sheet",
       "weapons-export [CFG [EXE]] [-o FILE.csv] [--cfg CFG] [--exe EXE] [-C DIR]",
       "Writes the 40 weapons' values as CSV: a row a weapon, its number and name first, a "
       "column a field, each value as the editor shows it, and last a record of what the "
       "weapon held, so that an import leaves alone what was not changed in the sheet; to "
       "standard output unless -o names a file.",
       0,
       {kCfg, kExe},
       kTakesOutput | kGameFiles},
      {"weapons-import",
       "FILE.csv [CFG [EXE]]",
       "a sheet's changes into the game",
       "weapons-import FILE.csv [CFG [EXE]] [--dry-run] [--force] [--cfg CFG] [--exe EXE] "
       "[-C DIR]",
       "Writes the changed cells of a sheet back into the game executable, under the "
       "editor's own ranges and encodings. Rows are matched by the weapon column; any subset "
       "of rows and of field columns will do, and the delimiter may be a comma, a semicolon "
       "or a tab. Every cell is checked first: with one bad cell nothing is written. A "
       "changed cell of a weapon that has changed in the game since the export refuses the "
       "import, unless --force. --dry-run only lists what would change.",
       1,
       {kOther, kCfg, kExe},
       kTakesDryRun | kTakesForce | kGameFiles | kTakesBackup},
  };
  return table;
}

// These are the values getopt_long returns. An option with a letter uses that letter, so its short
// and long spellings reach the same case.
enum OptionId : int {
  kOutputOption = 'o',
  kDryRunOption = 'n',
  kHelpOption = 'h',
  kVersionOption = 'V',
  kDirectoryOption = 'C',
  kForceOption = 'f',
  // Options without a letter count up from 256, beyond any character, so they cannot clash with a
  // letter, with the 1 that marks an operand, or with '?' and ':'.
  kCfgOption = 256,
  kExeOption,
  kFormatOption,
  kFromOption,
  kToOption,
  kFirst256Option,
  kSuffixOption,
  // Numbering goes on from 'b' after this line, so a new option without a letter belongs above it.
  kBackupOption = 'b',
};

// A leading '-' hands the operands over in order, whatever POSIXLY_CORRECT says; ':' reports
// a missing argument apart from an unknown option.
constexpr const char* kShortOptions = "-:o:nhVC:fb";
// The size counts the closing row of nulls, by which getopt_long finds the end, so it grows with
// each option added. --backup takes its CONTROL only when joined by '=': in "--backup simple" the
// word simple is an operand. The short -b has no colon in kShortOptions and takes no value at all.
constexpr std::array<option, 15> kLongOptions = {{
    {"backup", optional_argument, nullptr, kBackupOption},
    {"cfg", required_argument, nullptr, kCfgOption},
    {"directory", required_argument, nullptr, kDirectoryOption},
    {"dry-run", no_argument, nullptr, kDryRunOption},
    {"exe", required_argument, nullptr, kExeOption},
    {"first-256", no_argument, nullptr, kFirst256Option},
    {"force", no_argument, nullptr, kForceOption},
    {"format", required_argument, nullptr, kFormatOption},
    {"from", required_argument, nullptr, kFromOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"output", required_argument, nullptr, kOutputOption},
    {"suffix", required_argument, nullptr, kSuffixOption},
    {"to", required_argument, nullptr, kToOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
}};

// Finds the full name for an option's value, so that a message names the option in full even when
// it was typed short. An unknown id gives an empty view.
std::string_view LongName(int id) {
  for (const option& entry : kLongOptions) {
    // The closing row has a null name, which must not be made into a string_view.
    if (entry.name != nullptr && entry.val == id) return entry.name;
  }
  return {};
}

// getopt_long's own messages go to standard error at once; these are the same words, kept
// for the caller to print with the rest.
std::string OptionError(std::string_view arg, int code, int optopt_value) {
  const bool is_long = arg.starts_with("--");
  // The BSD getopt_long (mingw's, macOS's) returns ':' also for an argument given to an
  // option that takes none: a long option written with '=' has its argument.
  const bool has_argument = is_long && arg.find('=') != std::string_view::npos;
  // Reached for a missing argument only. "--out" at the end of the line is told as '--output',
  // because the name comes from optopt and not from the word typed.
  if (code == ':' && !has_argument) {
    if (is_long)
      return "option '--" + std::string(LongName(optopt_value)) + "' requires an argument";
    return std::string("option requires an argument -- '") + static_cast<char>(optopt_value) + "'";
  }
  // Several letters may share one word, so the letter comes from optopt: for "-nx" it is 'x', not
  // the first one.
  if (!is_long) return std::string("invalid option -- '") + static_cast<char>(optopt_value) + "'";
  const std::string_view body = arg.substr(2);
  const std::size_t equals = body.find('=');
  // Without '=' the position is npos, and substr then takes the whole body.
  const std::string_view name = body.substr(0, equals);
  // The code does not tell an unknown name, an ambiguous one and an unwanted argument apart, so
  // the names that fit are gathered again here.
  std::vector<std::string_view> matches;
  for (const option& entry : kLongOptions) {
    if (entry.name == nullptr) continue;
    const std::string_view candidate = entry.name;
    // A name typed in full wins, even if longer names were to begin with it.
    if (candidate == name) {
      matches = {candidate};
      break;
    }
    if (candidate.starts_with(name)) matches.push_back(candidate);
  }
  if (matches.empty()) return "unrecognized option '--" + std::string(name) + "'";
  // "--d" fits directory and dry-run. With exactly one fit the name was good, so what is left is
  // an argument that was not wanted: "--ver=1" ends as "option '--version' doesn't allow an
  // argument".
  if (matches.size() > 1) return "option '--" + std::string(name) + "' is ambiguous";
  return "option '--" + std::string(matches.front()) + "' doesn't allow an argument";
}

// True when any one of the given bits is set, not just when all are; TakesBackup and the last
// check of CheckRules pass two bits and rely on it.
bool Has(const CommandEntry& entry, std::uint16_t option_bit) {
  return (entry.options & option_bit) != 0;
}

// Gives the first broken rule as a message, or an empty string when all hold, so the order of the
// tests decides which of several faults is told. Operands must have been through AssignOperands
// before, since the counts below leave out the game files' places.
std::string CheckRules(const CommandLine& line) {
  const CommandEntry* entry = FindCommand(line.command);
  if (entry == nullptr) {
    std::string message = "unknown command '" + line.command + "'";
    if (auto near = NearestCommand(line.command)) {
      message += "; did you mean '" + std::string(*near) + "'?";
    }
    return message;
  }
  const std::string who = line.command + ": ";
  if (line.operands.size() < entry->fewest_operands) return who + "missing file operand";
  // Only places of kOther count, as operands for CFG and EXE have already moved to their own
  // fields.
  const auto most = static_cast<std::size_t>(
      std::count(entry->operands.begin(), entry->operands.end(), Operand::kOther));
  // For "weapons-import a b c d", b and c have become cfg and exe, which leaves {a, d}. The most
  // is 1, so operands[1], the d, is the one named.
  if (line.operands.size() > most) return who + "extra operand '" + line.operands[most] + "'";
  if (line.output && !Has(*entry, kTakesOutput)) return who + "takes no --output";
  if (!line.output && Has(*entry, kNeedsOutput)) return who + "needs --output FILE (-o FILE)";
  // "--output=" gives an output that is set but empty, which the test for a missing one lets
  // through.
  if (line.output && line.output->empty()) return who + "--output needs a file name";
  if (line.output && *line.output == "-" && Has(*entry, kBinaryOutput)) {
    return who + "writes a binary file, not to standard output";
  }
  if (line.dry_run && !Has(*entry, kTakesDryRun)) return who + "takes no --dry-run";
  if (line.force && !Has(*entry, kTakesForce)) return who + "takes no --force";
  if (line.cfg && !Has(*entry, kTakesCfg)) return who + "takes no --cfg";
  if (line.exe && !Has(*entry, kTakesExe)) return who + "takes no --exe";
  if (line.directory && !Has(*entry, kTakesDirectory)) return who + "takes no -C";
  // An unset name is fine and means that the option was not used; a name that is set but empty, as
  // from "--cfg=", is refused.
  for (const auto* name : {&line.cfg, &line.exe, &line.directory}) {
    if (*name && (*name)->empty()) return who + "an option names an empty file name";
  }
  if (line.format && !Has(*entry, kTakesFormat)) return who + "takes no --format";
  if (line.from && !Has(*entry, kTakesFrom)) return who + "takes no --from";
  // --first-256 has no bit of its own and goes with --from.
  if (line.first_256 && !Has(*entry, kTakesFrom)) return who + "takes no --first-256";
  if (line.to && !Has(*entry, kTakesTo)) return who + "takes no --to";
  // Either option sets asked, so the suffix is looked at to name one that was really typed; with
  // both given, --suffix is named.
  if (line.backup.asked && !TakesBackup(*entry)) {
    return who + (line.backup.suffix ? "takes no --suffix" : "takes no --backup");
  }
  // The flag is true for a command that lets the output format be chosen, by --format or by --to.
  // The answer is returned as it is, so an empty one means no fault.
  return PaletteOptionProblem(line, Has(*entry, kTakesFormat | kTakesTo));
}

// The game's files named by --cfg and --exe take their operands' places, so the operands
// that are left fill the other places in order. Operands that stand for a game file move
// to `cfg` and `exe`; `operands` keeps the rest, and any beyond what the command takes.
void AssignOperands(const CommandEntry& entry, CommandLine& line) {
  // For "weapons-import s.csv --exe b.exe a.cfg" the places left are {kOther, kCfg}: s.csv stays
  // an operand and a.cfg becomes cfg.
  std::vector<Operand> places;
  for (const Operand place : entry.operands) {
    if (place == Operand::kCfg && line.cfg) continue;
    if (place == Operand::kExe && line.exe) continue;
    places.push_back(place);
  }
  std::vector<std::string> others;
  for (std::size_t i = 0; i < line.operands.size(); ++i) {
    // Operands past the last place are kept as kOther, so that CheckRules finds too many and can
    // name the first extra one.
    const Operand place = i < places.size() ? places[i] : Operand::kOther;
    if (place == Operand::kCfg) {
      // Overwrites nothing, because this place was dropped above if --cfg had set the field.
      line.cfg = line.operands[i];
    } else if (place == Operand::kExe) {
      line.exe = line.operands[i];
    } else {
      others.push_back(line.operands[i]);
    }
  }
  // Replaced only after the loop, which still reads the old list by index.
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
    // The last word has no blank after it, so the end of the text stands in for npos.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    // The 1 is the blank before the word. At width 79 a line of 70 still takes a word of 8, which
    // makes exactly 79, while a word of 9 starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      // The indent counts towards the width. The word that follows goes straight after it, since
      // the test below adds a blank only behind a line that holds more than blanks.
      line = std::string(indent, ' ');
    } else if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) {
      line += ' ';
    }
    line += word;
    at = end + 1;
  }
  return out + line + "\n";
}

// The least number of letters to insert, delete or replace to turn a into b: "wepons-export" is 1
// away from "weapons-export". One row is kept instead of a whole table; after round i, row[j] is
// the distance between the first i letters of a and the first j of b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  // From an empty a, the first j letters of b take j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Kept before row[j] is overwritten, because the next column needs the old value as its
      // diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

// Reads args into a line of its own; when usage_error is set, the line holds just what was read up
// to the fault. It resets and uses getopt_long's global state, so calls may follow one another but
// not overlap.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  // The command and all operands in the order typed; they are told apart only after every option
  // has been read.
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
  // getopt_long takes argv[0] for the program's name and starts reading at index 1.
  storage.insert(storage.end(), args.begin(), args.end());
  // These pointers lead into the strings of storage, so storage must not grow or be rearranged
  // from here on.
  std::vector<char*> argv;
  std::map<const char*, std::string> negative_numbers;
  for (std::string& arg : storage) {
    // The cast is needed because isdigit is undefined for negative values, which a char beyond
    // ASCII can have.
    if (arg.size() >= 2 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1]))) {
      const std::string typed = arg;
      arg[0] = 'N';
      // The key is the word's address and not its text: "-1" becomes "N1" for getopt_long, while a
      // word typed as "N1" has another address and is left as it is.
      negative_numbers[arg.data()] = typed;
    }
    argv.push_back(arg.data());
  }
  // argv ends in a null pointer, as the argv of main does; argc does not count it.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());
  // Works for a pointer to the start of a word. A value inside a word, such as the x.pal of
  // "-ox.pal", is not in the map and is returned unchanged.
  auto as_typed = [&](const char* word) {
    const auto found = negative_numbers.find(word);
    return found == negative_numbers.end() ? std::string(word) : found->second;
  };

  // Keeps getopt_long from printing its own messages; OptionError words them instead.
  opterr = 0;
  optind = 0;  // glibc: start afresh, as for a new program
  for (;;) {
    // optind is still 0 before the first call, although reading starts at word 1.
    const int previous = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions.data(), nullptr);
    if (code == -1) break;
    // Stores a value the first time and returns false the second. An empty value counts as given,
    // so "--cfg= --cfg=a" is refused as well.
    auto set_once = [&](std::optional<std::string>& slot) -> bool {
      if (slot) return false;
      slot = as_typed(optarg);
      return true;
    };
    switch (code) {
      case 1:
        // The code 1 comes from the leading '-' of kShortOptions and hands over an operand in
        // optarg.
        words.push_back(as_typed(optarg));
        break;
      case kOutputOption:
        if (!set_once(line.output)) return fail("--output given twice");
        break;
      case kCfgOption:
        if (!set_once(line.cfg)) return fail("--cfg given twice");
        break;
      case kExeOption:
        if (!set_once(line.exe)) return fail("--exe given twice");
        break;
      case kDirectoryOption:
        if (!set_once(line.directory)) return fail("-C given twice");
        break;
      case kFormatOption:
        if (!set_once(line.format)) return fail("--format given twice");
        break;
      case kFromOption:
        if (!set_once(line.from)) return fail("--from given twice");
        break;
      case kToOption:
        if (!set_once(line.to)) return fail("--to given twice");
        break;
      case kBackupOption:
        line.backup.asked = true;
        // Without CONTROL optarg is null and just asked is set, so "-b --backup=simple" passes and
        // only a second CONTROL is refused.
        if (optarg != nullptr && !set_once(line.backup.control))
          return fail("--backup given twice");
        break;
      case kSuffixOption:
        // --suffix alone asks for a backup too.
        line.backup.asked = true;
        if (!set_once(line.backup.suffix)) return fail("--suffix given twice");
        break;
      case kFirst256Option:
        // A flag given twice simply stays set, unlike the options with a value.
        line.first_256 = true;
        break;
      case kDryRunOption:
        line.dry_run = true;
        break;
      case kForceOption:
        line.force = true;
        break;
      case kHelpOption:
        line.help = true;
        break;
      case kVersionOption:
        line.version = true;
        break;
      default: {
        // The word at fault is the one getopt_long was reading: one back once it moved on.
        const int at = std::min(optind > previous ? optind - 1 : previous, argc - 1);
        // In "cfg-check -nx" optind stays at 2 after the n and is 3 after the x, so one back is
        // word 2, "-nx". The index holds for storage too, because with the leading '-' getopt_long
        // does not reorder argv.
        return fail(OptionError(storage[static_cast<std::size_t>(at)], code, optopt));
      }
    }
  }
  // Reading stops at "--", and what follows it is taken here as operands, negative numbers as
  // typed.
  for (int i = optind; i < argc; ++i) words.push_back(as_typed(argv[static_cast<std::size_t>(i)]));

  if (!words.empty()) {
    // The first word that is no option is the command, even where options stand before it.
    line.command = words.front();
    line.operands.assign(words.begin() + 1, words.end());
  }
  // Help and version skip the command's rules, so "cfg-decode --help" works without its file.
  // Faults met while reading have already returned by now.
  if (line.help || line.version) {
    // CheckRules ends at its first test for an unknown name, so here it gives just that message,
    // with a suggestion if there is one.
    if (!line.command.empty() && !FindCommand(line.command)) return fail(CheckRules(line));
    return parsed;
  }
  if (line.command.empty()) return fail("no command given");
  // Must come before CheckRules, which would otherwise count game files as extra operands. An
  // unknown command is left for CheckRules to report.
  if (const CommandEntry* entry = FindCommand(line.command)) AssignOperands(*entry, line);
  if (std::string error = CheckRules(line); !error.empty()) return fail(std::move(error));
  // getenv gives null for a variable that is not set, and that null is passed on.
  BackupDecision backup = DecideBackup(line.backup, std::getenv("VERSION_CONTROL"),
                                       std::getenv("SIMPLE_BACKUP_SUFFIX"));
  if (backup.error) return fail(line.command + ": " + *backup.error);
  // Set on this path alone: a line that asks for help or the version returns without it.
  line.backup_choice = std::move(backup.choice);
  return parsed;
}

// True also for each command that takes --output, since its file may replace an older one.
// CheckRules and CommandHelpText both ask here, so the help offers the options that the parser
// accepts.
bool TakesBackup(const CommandEntry& entry) {
  return Has(entry, kTakesBackup | kTakesOutput);
}

std::span<const CommandEntry> Commands() {
  return CommandTable();
}

// The name must match in full and in letter case. The pointer leads into the static table and is
// null when there is no such command.
const CommandEntry* FindCommand(std::string_view name) {
  for (const CommandEntry& command : CommandTable()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Tries spelling mistakes first and parts of names second. "diff" is three letters away from
// "demo", too far for the first search, but it is part of weapons-diff alone and so finds that.
std::optional<std::string_view> NearestCommand(std::string_view name) {
  std::optional<std::string_view> nearest;
  std::size_t best = 3;  // at most two letters away
  for (const CommandEntry& command : CommandTable()) {
    const std::size_t distance = EditDistance(name, command.name);
    // Being strict, this accepts distances up to 2 and keeps the earlier command on a tie.
    if (distance < best) {
      best = distance;
      nearest = command.name;
    }
  }
  if (!nearest) {
    // "export" for "weapons-export": a part of exactly one name.
    for (const CommandEntry& command : CommandTable()) {
      // One or two letters are too little to guess from.
      if (name.size() >= 3 && command.name.find(name) != std::string_view::npos) {
        // A second name with the same part, as for "export", means no suggestion at all.
        if (nearest) return std::nullopt;
        nearest = command.name;
      }
    }
  }
  return nearest;
}

std::string GeneralHelp() {
  std::string text =
      "Usage: murvoed-tool COMMAND [OPTION]... [FILE]...\n"
      "Reads and writes the files of the MurvoEd weapons and palette editor.\n\n"
      "Commands (CFG: a field description file, murvoed.cfg unless named; EXE: the\n"
      "game executable, murvo.exe unless named):\n";
  std::size_t column = 0;
  for (const CommandEntry& command : CommandTable()) {
    // The 5 is two blanks of indent, one between name and arguments, and at least two before the
    // summary. The longest row, weapons-export with its arguments, has 39 letters, so summaries
    // start after 44 columns and have 35 left within kHelpWidth.
    column = std::max(column, command.name.size() + command.arguments.size() + 5);
  }
  for (const CommandEntry& command : CommandTable()) {
    std::string left = "  " + std::string(command.name) + " " + std::string(command.arguments);
    // Pads with blanks and cuts nothing off, as column is the largest width needed.
    left.resize(column, ' ');
    text += left + std::string(command.summary) + "\n";
  }
  // Written out by hand with its line breaks, not passed through Wrapped, so an option added to
  // kLongOptions needs its line here and every line must keep to kHelpWidth.
  text +=
      "\nOptions:\n"
      "  -o, --output=FILE    write FILE whole or not at all (\"-\": standard output)\n"
      "      --cfg=CFG        the field description file\n"
      "      --exe=EXE        the game executable\n"
      "  -C, --directory=DIR  the game's files are in DIR (as if started there)\n"
      "  -n, --dry-run        show what would change, write nothing\n"
      "  -b, --backup[=CONTROL]\n"
      "                       back up a file before changing it: CONTROL is none,\n"
      "                       simple, numbered or existing (the default: numbered\n"
      "                       where numbered backups exist); VERSION_CONTROL\n"
      "      --suffix=SUFFIX  a simple backup's suffix, ~ unless SIMPLE_BACKUP_SUFFIX\n"
      "  -f, --force          weapons-import: also over changes made since the export\n"
      "      --from=FMT       a palette input's format (riff jasc gpl act vga png exe)\n"
      "      --to=FMT         palette-convert: the output's format\n"
      "      --format=FMT     palette-export: the output's format\n"
      "      --first-256      a palette of more than 256 colours: keep the first 256\n"
      "  -h, --help           show this help, or a command's help after its name\n"
      "  -V, --version        show the version\n\n"
      "murvoed.cfg, murvo.exe and murvo.dat are looked for in the current directory,\n"
      "letter case ignored; \"-\" as an input reads standard input. Names in CSV are\n"
      "UTF-8 glyphs of code page 437; a byte without a glyph of its own is written\n"
      "\\xNN (two hex digits), and a backslash \\\\. A replaced file keeps its owner and\n"
      "permissions but is a new file: a hard link to it keeps the old contents.\n\n"
      "Exit status: 0 on success, 1 when a check finds problems or an operation fails,\n"
      "2 for a usage error.\n";
  return text;
}

std::string CommandHelpText(const CommandEntry& command) {
  std::string summary(command.summary);
  // The table keeps summaries in small letters for the list of commands; here one stands as a
  // sentence. The test for empty guards summary[0].
  if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(summary[0]));
  std::string synopsis(command.synopsis);
  std::string text(command.text);
  // Added to the copies before wrapping, so that the longer synopsis and text are broken into
  // lines as a whole.
  if (TakesBackup(command)) {
    synopsis += " [-b|--backup[=CONTROL]] [--suffix=SUFFIX]";
    text +=
        " -b or --backup backs up each file before it changes, as cp does (FILE~, or "
        "FILE.~N~ where numbered backups exist), keeping its owner, permissions and "
        "times; a backup that cannot be made stops the command before anything is "
        "written.";
  }
  // Usage lines after the first are indented by 6, the body by none. The summary is not wrapped
  // and must fit on one line with its full stop.
  return Wrapped("Usage: murvoed-tool " + synopsis, kHelpWidth, 6) + summary + ".\n\n" +
         Wrapped(text, kHelpWidth, 0);
}

}  // namespace murvo::tool

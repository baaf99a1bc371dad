#pragma once
// The tool's command line, GNU style (getopt_long): options may stand before, between or after
// the operands, long options may be shortened while they stay unambiguous, "-o FILE",
// "-oFILE", "--output FILE" and "--output=FILE" are the same, and "--" ends the options.
//
// The parser and the help are made over a table of commands that the caller gives (the tool's
// own are tools/commands/command_table.cpp), and the options' table (options.hpp).
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/backup_policy.hpp"

namespace murvo::tool {

struct CommandLine {
  std::string command;  // empty when none was given
  std::vector<std::string> operands;
  std::optional<std::string> output;
  std::optional<std::string> cfg;        // --cfg: the field description file
  std::optional<std::string> exe;        // --exe: the game executable
  std::optional<std::string> directory;  // -C: where the game's files are
  std::optional<std::string> format;     // palette formats: --format, --from, --to
  std::optional<std::string> from;
  std::optional<std::string> to;
  BackupRequest backup;                      // -b, --backup[=CONTROL], --suffix
  BackupChoice backup_choice;                // what they and the environment decide
  std::vector<std::string> ignored_columns;  // --ignore-column, as often as given
  bool sheet = false;                        // weapons-diff --sheet
  bool first_256 = false;
  bool dry_run = false;
  bool force = false;
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  CommandLine line;
  std::optional<std::string> usage_error;
};

// What an operand of a command stands for. The game's own files may be named either by their
// operand or by --cfg / --exe, never both.
enum class Operand : std::uint8_t { kOther, kCfg, kExe };

// Options a command takes besides --help.
enum OptionSet : std::uint16_t {
  kTakesOutput = 1U << 0,
  kNeedsOutput = 1U << 1,
  kBinaryOutput = 1U << 2,  // never to standard output
  kTakesDryRun = 1U << 3,
  kTakesForce = 1U << 4,
  kTakesCfg = 1U << 5,
  kTakesExe = 1U << 6,
  kTakesDirectory = 1U << 7,
  kTakesFormat = 1U << 8,  // --format
  kTakesFrom = 1U << 9,    // --from and --first-256
  kTakesTo = 1U << 10,     // --to
  // -b, --backup and --suffix: a command that changes a file in place; one that takes
  // --output takes them as well.
  kTakesBackup = 1U << 11,
  kTakesIgnoreColumn = 1U << 12,
  kTakesSheet = 1U << 13,
};

// A command: from the parsed command line to the exit status. Messages for people go to
// `err`, products and reports to `out`.
using CommandRun = int (*)(const CommandLine& line, std::ostream& out, std::ostream& err);
// A command's own usage rules beyond its options': the usage error, or empty.
using CommandCheck = std::string (*)(const CommandLine& line);

// Everything about one command, one row of one table.
struct CommandEntry {
  std::string_view name;
  std::string_view arguments;  // for the command list of --help, short
  std::string_view summary;    // one line
  std::string_view synopsis;   // the full usage line of the command's help
  std::string text;            // the command's help after its usage line
  std::size_t fewest_operands;
  std::vector<Operand> operands;  // the most it takes, in order
  std::uint16_t options;
  CommandRun run;
  int trouble_status;  // the status when the command cannot do its work
  CommandCheck check;  // or nullptr
};

using CommandTable = std::span<const CommandEntry>;

// `args` without the program's name. Checks the options themselves and, when a command of
// `commands` is named, that its operands and options fit it.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args, CommandTable commands);

// Whether the command writes or patches a file, and so makes backups when asked to.
bool TakesBackup(const CommandEntry& entry);

const CommandEntry* FindCommand(CommandTable commands, std::string_view name);
// The known command nearest to a mistyped one, when one is near enough to be meant.
std::optional<std::string_view> NearestCommand(CommandTable commands, std::string_view name);

std::string GeneralHelp(CommandTable commands);
std::string CommandHelpText(const CommandEntry& command);

}  // namespace murvo::tool

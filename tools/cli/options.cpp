/*
 * Holds the option rows and hands them out as one read-only view. Each row joins an option's
 * spellings and help text to a small function that returns the address of the CommandLine field
 * for its value, so code that walks the rows can store a value without knowing the field. The kind
 * of pointer in the slot tells a text, a flag and a list apart.
 */
#include "tools/cli/options.hpp"

#include "tools/cli/command_line.hpp"
#include "tools/palettes/palette_format.hpp"

namespace murvo::tool {

namespace {

// In the order of --help.
std::vector<OptionEntry> OptionTable() {
  using enum OptionArgument;
  // Either bit is enough: a command that takes --output also takes --backup and --suffix, even
  // without kTakesBackup in its own row.
  const std::uint16_t backups = kTakesBackup | kTakesOutput;
  // The row order is that of the help, while the number after each slot function ranks the usage
  // errors, so the two can differ: --format has rank 6 and stands after --to with rank 9.
  // --first-256 shares kTakesFrom with --from, so a command takes both or neither.
  return {
      {"output", 'o', kRequired, "FILE", kTakesOutput, "--output",
       "write FILE whole or not at all (\"-\": standard output)",
       [](CommandLine& line) -> OptionSlot { return &line.output; }, 0},
      {"cfg", 0, kRequired, "CFG", kTakesCfg, "--cfg", "the field description file",
       [](CommandLine& line) -> OptionSlot { return &line.cfg; }, 3, true},
      {"exe", 0, kRequired, "EXE", kTakesExe, "--exe", "the game executable",
       [](CommandLine& line) -> OptionSlot { return &line.exe; }, 4, true},
      {"directory", 'C', kRequired, "DIR", kTakesDirectory, "-C",
       "the game's files are in DIR (as if started there)",
       [](CommandLine& line) -> OptionSlot { return &line.directory; }, 5, true},
      {"dry-run", 'n', kNone, "", kTakesDryRun, "--dry-run",
       "show what would change, write nothing",
       [](CommandLine& line) -> OptionSlot { return &line.dry_run; }, 1},
      {"backup", 'b', kOptional, "CONTROL", backups, "--backup",
       "back up a file before changing it: CONTROL is none,\n"
       "simple, numbered or existing (the default: numbered\n"
       "where numbered backups exist); VERSION_CONTROL",
       [](CommandLine& line) -> OptionSlot { return &line.backup.control; }, 10, false, true},
      {"suffix", 0, kRequired, "SUFFIX", backups, "--suffix",
       "a simple backup's suffix, ~ unless SIMPLE_BACKUP_SUFFIX",
       [](CommandLine& line) -> OptionSlot { return &line.backup.suffix; }, 10, false, true},
      {"force", 'f', kNone, "", kTakesForce, "--force",
       "weapons-import: also over changes made since the export;\n"
       "demo: also into a directory that holds game files",
       [](CommandLine& line) -> OptionSlot { return &line.force; }, 2},
      {"ignore-column", 0, kRequired, "NAME", kTakesIgnoreColumn, "--ignore-column",
       "weapons-import: leave out a column that is no field",
       [](CommandLine& line) -> OptionSlot { return &line.ignored_columns; }, 11},
      {"sheet", 0, kNone, "", kTakesSheet, "--sheet",
       "weapons-diff: write the change as a partial sheet",
       [](CommandLine& line) -> OptionSlot { return &line.sheet; }, 12},
      {"from", 0, kRequired, "FMT", kTakesFrom, "--from",
       "a palette input's format (" + PaletteFormatList(true, " ") + ")",
       [](CommandLine& line) -> OptionSlot { return &line.from; }, 7},
      {"to", 0, kRequired, "FMT", kTakesTo, "--to", "palette-convert: the output's format",
       [](CommandLine& line) -> OptionSlot { return &line.to; }, 9},
      {"format", 0, kRequired, "FMT", kTakesFormat, "--format",
       "palette-export: the output's format",
       [](CommandLine& line) -> OptionSlot { return &line.format; }, 6},
      {"first-256", 0, kNone, "", kTakesFrom, "--first-256",
       "a palette of more than 256 colours: keep the first 256",
       [](CommandLine& line) -> OptionSlot { return &line.first_256; }, 8},
      {"help", 'h', kNone, "", 0, "--help", "show this help, or a command's help after its name",
       [](CommandLine& line) -> OptionSlot { return &line.help; }, 13},
      {"version", 'V', kNone, "", 0, "--version", "show the version",
       [](CommandLine& line) -> OptionSlot { return &line.version; }, 13},
  };
}

}  // namespace

// The view and pointers to its rows stay good until the program ends, as the table behind them is
// not changed once built.
std::span<const OptionEntry> Options() {
  // Built on the first call, not at program start, because the --from row calls PaletteFormatList
  // for its help text.
  static const std::vector<OptionEntry> table = OptionTable();
  return table;
}

}  // namespace murvo::tool

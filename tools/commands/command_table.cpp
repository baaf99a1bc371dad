/*
 * Lists the tool's commands in one table, where each row joins a command's help texts with the
 * operands and options it accepts, the function that runs it, an exit status for trouble and, for
 * the palette commands, a further check of the line. Commands() builds the table at its first call
 * and hands out a view of it. What a row's help promises and what its flags and operand kinds say
 * are written separately, so a change to one needs the same change in the other.
 */
#include "tools/commands/command_table.hpp"

#include "tools/cli/exit_status.hpp"
#include "tools/commands/cfg_commands.hpp"
#include "tools/commands/game_file_commands.hpp"
#include "tools/commands/palette_commands.hpp"
#include "tools/commands/weapon_commands.hpp"
#include "tools/palettes/palette_format.hpp"

namespace murvo::tool {

namespace {

// The palette formats that --from, --to and --format name, checked as the line is parsed.
std::string WrittenPaletteCheck(const CommandLine& line) {
  // `true` marks the commands that write a palette file, palette-convert and palette-export. The
  // wrapper fixes that second argument, so that the row can hold a plain function that takes
  // nothing but the line.
  return PaletteOptionProblem(line, true);
}
std::string ReadPaletteCheck(const CommandLine& line) {
  // `false` is for palette-import and palette-show, which read a palette but write no palette
  // file. Their rows accept --from and neither --to nor --format.
  return PaletteOptionProblem(line, false);
}

// The three options that cfg-check, weapons-export and weapons-import share. weapons-diff spells
// out its own set without kTakesExe, because its two executables are operands. The flags are
// single bits joined with |, and the type leaves room for 16 of them: a flag above bit 15 would be
// lost here.
constexpr std::uint16_t kGameFiles = kTakesCfg | kTakesExe | kTakesDirectory;

// The values of a row go by position: name, short synopsis, summary, full synopsis, description,
// number of required operands, operand kinds, option flags, function, exit status for trouble,
// extra check or nullptr. The first five are all text, so two of them swapped would still compile
// and show up only in the help. The number and the kinds belong together: weapons-import has 1 and
// {kOther, kCfg, kExe}, so FILE.csv must be given while CFG and EXE may be left out, as the
// brackets in its synopsis say.
std::vector<CommandEntry> CommandRows() {
  using enum Operand;
  // Rows stand in alphabetical order of name. The kind of an operand must match where its function
  // looks: CfgCheck, with kCfg and kExe, reads line.cfg and line.exe, while CfgDecode, with
  // kOther, reads line.operands. The flags must match what the function can do too: cfg-encode
  // sets kNeedsOutput and kBinaryOutput, cfg-decode only kTakesOutput, since its CSV may go to
  // standard output. palette-convert needs an output but isn't marked binary, because its text
  // formats may go there. Its description is put together when this runs, with the format names
  // taken from the palette code.
  return {
      {"blood",
       "[N]",
       "print or set the blood amount",
       "blood [N] [-C DIR]",
       "Without N, prints the blood amount that murvo.dat holds at bytes 15-16. With N, sets "
       "it as \"Change amount of blood\" does: 0 to 32767, only those two bytes written, in "
       "place.",
       0,
       {kOther},
       kTakesDirectory | kTakesBackup,
       Blood,
       kExitProblems,
       nullptr},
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
       kGameFiles,
       CfgCheck,
       kExitProblems,
       nullptr},
      {"cfg-decode",
       "CFG [-o OUT.csv]",
       "field description file to CSV",
       "cfg-decode CFG [-o OUT.csv]",
       "Writes the field description file CFG as CSV (name,offset,size), to standard output "
       "unless -o names a file.",
       1,
       {kOther},
       kTakesOutput,
       CfgDecode,
       kExitProblems,
       nullptr},
      {"cfg-encode",
       "FILE.csv -o OUT",
       "CSV to field description file",
       "cfg-encode FILE.csv -o OUT",
       "Writes a field description file from CSV in the form cfg-decode writes.",
       1,
       {kOther},
       kTakesOutput | kNeedsOutput | kBinaryOutput,
       CfgEncode,
       kExitProblems,
       nullptr},
      {"demo",
       "DIR",
       "write made-up game files",
       "demo DIR [--force]",
       "Writes an invented murvo.exe, murvoed.cfg, murvo.dat and three palette files into "
       "DIR (made when missing), to try the editor with. Nothing in them comes from the game. "
       "A DIR that holds any of these files already, in any letter case, is refused unless "
       "--force, which writes over them.",
       1,
       {kOther},
       kTakesForce | kTakesBackup,
       Demo,
       kExitProblems,
       nullptr},
      {"palette-convert",
       "IN -o OUT",
       "convert a palette between formats",
       "palette-convert IN -o OUT [--from FMT] [--to FMT] [--first-256] [-C DIR]",
       "Converts a palette between the formats " + DescribedPaletteFormats() +
           ". IN's "
           "format is told by its content, then its name, unless --from names it; OUT's is --to, "
           "else its extension (.pal is riff), else riff; an extension that names no format "
           "needs --to. "
           "Index order is kept. Fewer than 256 colours are filled with black (and a note says "
           "so); more are refused unless --first-256 keeps the first 256. The game's 6-bit "
           "values go to 8 bits as (v << 2) | (v >> 4) and come back exactly. Only " +
           TextPaletteFormatList() + " go to standard output (-o -).",
       1,
       {kOther},
       kTakesOutput | kNeedsOutput | kTakesDirectory | kTakesFrom | kTakesTo,
       PaletteConvert,
       kExitProblems,
       WrittenPaletteCheck},
      {"palette-export",
       "[EXE] -o FILE",
       "the game's palette as a file",
       "palette-export [EXE] -o FILE [--format FMT] [--exe EXE] [-C DIR]",
       "Writes the game's palette in the format FMT (see palette-convert), else the one "
       "FILE's extension says (.pal is riff), else riff; an extension that names no format "
       "needs --format. Imported with \"Change palettte\" (after a "
       "palette-convert to riff where it is another format), it gives back exactly the same "
       "colours.",
       0,
       {kExe},
       kTakesOutput | kNeedsOutput | kTakesExe | kTakesDirectory | kTakesFormat,
       PaletteExport,
       kExitProblems,
       WrittenPaletteCheck},
      {"palette-import",
       "FILE [EXE]",
       "a palette file into the game",
       "palette-import FILE [EXE] [--from FMT] [--first-256] [--dry-run] [--exe EXE] [-C DIR]",
       "Does what \"Change palettte\" does with a RIFF palette file, with a palette FILE in "
       "any format palette-convert reads (--from names it where the content does not tell). "
       "A palette of fewer than 256 colours sets only its own entries: the others keep the "
       "game's colours. More than 256 are refused unless --first-256 keeps the first 256. "
       "--dry-run only counts the colours that would change.",
       1,
       {kOther, kExe},
       kTakesDryRun | kTakesExe | kTakesDirectory | kTakesFrom | kTakesBackup,
       PaletteImport,
       kExitProblems,
       ReadPaletteCheck},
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
       kTakesExe | kTakesDirectory | kTakesFrom,
       PaletteShow,
       kExitProblems,
       ReadPaletteCheck},
      {"weapons-diff",
       "A.exe B.exe [--sheet]",
       "the weapon values that differ",
       "weapons-diff A.exe B.exe [--sheet] [-o FILE] [--cfg CFG] [-C DIR]",
       "Lists every value that differs between two game executables, by weapon and field, "
       "with both values as the editor shows them. With --sheet, writes instead a partial "
       "sheet of the change, to share a mod: only the weapons and the columns that differ, "
       "B's values, and A's record of what each weapon held, so that weapons-import makes "
       "exactly that change in another copy of A and refuses a copy that differs from A in "
       "those weapons. To standard output unless -o names a file. Exits 0 when none differ, "
       "1 when some do, 2 on trouble.",
       2,
       {kOther, kOther},
       kTakesCfg | kTakesDirectory | kTakesOutput | kTakesSheet,
       WeaponsDiff,
       // As diff: 1 says that the files differ, so trouble is 2.
       kExitUsage,
       nullptr},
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
       kTakesOutput | kGameFiles,
       WeaponsExport,
       kExitProblems,
       nullptr},
      {"weapons-import",
       "FILE.csv [CFG [EXE]]",
       "a sheet's changes into the game",
       "weapons-import FILE.csv [CFG [EXE]] [--dry-run] [--force] [--ignore-column NAME]... "
       "[--cfg CFG] [--exe EXE] [-C DIR]",
       "Writes the changed cells of a sheet back into the game executable, under the "
       "editor's own ranges and encodings. Rows are matched by the weapon column; any subset "
       "of rows and of field columns will do, headers in any letter case, and the delimiter "
       "may be a comma, a semicolon or a tab (or what a first line \"sep=;\" names). A "
       "number cell is a whole decimal number, or &H / &O as the editor reads them; a "
       "decimal point or comma, an exponent or a thousands separator, as a spreadsheet's "
       "display shows a number, is refused. Every cell is checked first: with one bad cell "
       "nothing is written. A changed cell of a weapon that has changed in the game since "
       "the export refuses the import, unless --force. --ignore-column NAME leaves out a "
       "column that is no field (notes), and may be given again. --dry-run only lists what "
       "would change.",
       1,
       {kOther, kCfg, kExe},
       kTakesDryRun | kTakesForce | kTakesIgnoreColumn | kGameFiles | kTakesBackup,
       WeaponsImport,
       kExitProblems,
       nullptr},
  };
}

}  // namespace

// The view and pointers to its entries stay valid until the program's static objects are
// destroyed, since the vector is const and so can't grow or move its rows. Callers may keep them
// but don't own them.
std::span<const CommandEntry> Commands() {
  // Built once, at the first call, and the language makes that safe when several threads call at
  // the same time. A table at namespace scope would be built before main, in an order between
  // source files that isn't fixed, although CommandRows calls palette functions defined elsewhere.
  // Later calls return the same rows without building the descriptions again.
  static const std::vector<CommandEntry> table = CommandRows();
  return table;
}

}  // namespace murvo::tool

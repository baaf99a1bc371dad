#pragma once
// The palette commands: palette-show, palette-convert, palette-export and palette-import.
#include <iosfwd>
#include <string>

#include "tools/cli/command_line.hpp"

namespace murvo::tool {

int PaletteShow(const CommandLine& line, std::ostream& out, std::ostream& err);
int PaletteConvert(const CommandLine& line, std::ostream& out, std::ostream& err);
int PaletteExport(const CommandLine& line, std::ostream& out, std::ostream& err);
// Sets the game's colours that a palette file (of any format read) holds; the others keep
// the game's own.
int PaletteImport(const CommandLine& line, std::ostream& out, std::ostream& err);

// The usage error in the palette options (--format, --from, --to, --first-256) of a parsed
// line whose command takes them, or empty: a format name that does not exist or cannot be
// written, a binary format to standard output where the command `writes_palette`.
std::string PaletteOptionProblem(const CommandLine& line, bool writes_palette);

}  // namespace murvo::tool

#pragma once
// The palette commands: palette-show, palette-convert and palette-export.
#include <iosfwd>
#include <string>

#include "tools/command_line.hpp"

namespace murvo::tool {

int PaletteShow(const CommandLine& line, std::ostream& out, std::ostream& err);
int PaletteConvert(const CommandLine& line, std::ostream& out, std::ostream& err);
int PaletteExport(const CommandLine& line, std::ostream& out, std::ostream& err);

// The usage error in the palette options (--format, --from, --to, --first-256) of a parsed
// line, or empty: an option on a command that does not take it, a format name that does not
// exist or cannot be written, a binary format to standard output.
std::string PaletteOptionProblem(const CommandLine& line);

}  // namespace murvo::tool

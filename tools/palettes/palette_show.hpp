#pragma once
// palette-show's picture of a palette: a 16 x 16 grid of cells in the palette's own colours,
// each holding its index, 64 columns wide; or, for a file, a pipe or a reader who asked for
// no colour, a plain table of index and hexadecimal red, green, blue.
#include <cstdint>
#include <string>

#include "tools/palettes/riff_palette.hpp"

namespace murvo::tool {

enum class ShowStyle { kPlainTable, kXtermColours, kTrueColour };

// Colour only on a terminal, and none when NO_COLOR is set and not empty (the NO_COLOR convention).
// Direct 24-bit colour when COLORTERM says the terminal has it (truecolor or 24bit), else
// the xterm 256-colour palette, which every terminal emulator in use today has.
ShowStyle ChooseShowStyle(bool to_terminal, const char* no_color, const char* colorterm);

// The nearest of xterm's colours 16 to 255 (the 6 x 6 x 6 cube and the 24 greys) by
// distance in red, green, blue. Colours 0 to 15 are left out: terminals let their users
// change them.
std::uint8_t NearestXtermColour(const Colour& colour);

// Every row ends with the colours reset, so nothing is left coloured after the last.
std::string RenderPalette(const GameColours& colours, ShowStyle style);

}  // namespace murvo::tool

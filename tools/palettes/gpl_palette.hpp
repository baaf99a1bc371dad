#pragma once
// GIMP palettes (.gpl), which GIMP, Inkscape, Krita and Aseprite read and write: the line
// "GIMP Palette", then optional "Name:" and "Columns:" lines, then a line a colour of red,
// green and blue (decimal, 0 to 255, blank-separated) and an optional colour name. Lines
// that start with '#' are comments; blank lines mean nothing.
#include <span>
#include <string_view>
#include <vector>

#include "fileio/byte_string.hpp"
#include "tools/palettes/riff_palette.hpp"

namespace murvo::tool {

inline constexpr std::string_view kGplHeader = "GIMP Palette";

// `name` becomes the palette's "Name:" line (control bytes in it are shown as '?'); each
// colour is named after its index, so that GIMP's palette editor shows the index.
ByteString EncodeGplPalette(std::span<const Colour> colours, std::string_view name);

// Strict: a line that is neither a comment, a blank line, a header line before the first
// colour nor a colour is refused with a ToolError that names it.
std::vector<Colour> DecodeGplPalette(ByteView text);

}  // namespace murvo::tool

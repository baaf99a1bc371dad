#pragma once
// JASC-PAL, the text palette of Paint Shop Pro that Aseprite and many palette tools also
// write: "JASC-PAL", the version "0100" and the colour count, each on a line of its own, then
// a line of red, green and blue (decimal, 0 to 255) for each colour. Lines end in CR LF.
#include <span>
#include <vector>

#include "fileio/byte_string.hpp"
#include "tools/palettes/riff_palette.hpp"

namespace murvo::tool {

inline constexpr std::string_view kJascHeader = "JASC-PAL";

ByteString EncodeJascPalette(std::span<const Colour> colours);

// Strict: the three header lines, then exactly as many colour lines as the count says; blank
// lines between colours and after the last are allowed, anything else is refused with a
// ToolError that names the line.
std::vector<Colour> DecodeJascPalette(ByteView text);

}  // namespace murvo::tool

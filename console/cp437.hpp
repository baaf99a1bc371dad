#pragma once
// Code page 437 glyphs in Unicode: how a screen byte looks on a UTF-8 terminal, and which byte
// a character typed on such a terminal stands for.
#include <cstdint>
#include <optional>
#include <string>

namespace murvo {

// The glyph of a screen byte. Byte 0 shows as a blank, 255 as a no-break space.
char32_t Cp437Glyph(std::uint8_t byte);

// The glyph of a screen byte in UTF-8, appended to `out`, and how many bytes that takes.
// Every glyph lies in the Basic Multilingual Plane: three bytes at most.
void AppendCp437Utf8(std::uint8_t byte, std::string& out);
std::size_t Cp437Utf8Size(std::uint8_t byte);

// The byte whose glyph is `glyph`; nothing for a character that code page 437 cannot show.
// The blank is byte 32, never byte 0.
std::optional<std::uint8_t> Cp437Byte(char32_t glyph);

}  // namespace murvo

#pragma once
// Code page 437 glyphs in Unicode: how a screen byte looks on a UTF-8 terminal, and which byte
// a character typed on such a terminal stands for.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "text/utf8.hpp"

namespace murvo {

// The glyph of a screen byte. Byte 0 shows as a blank, 255 as a no-break space.
char32_t Cp437Glyph(std::uint8_t byte);

// The glyph of every screen byte in UTF-8, encoded once: every glyph lies in the Basic
// Multilingual Plane, so three bytes at most. Inline, since frames append it for every cell.
extern const std::array<Utf8Glyph, 256> kCp437Utf8;

inline void AppendCp437Utf8(std::uint8_t byte, std::string& out) {
  const Utf8Glyph& glyph = kCp437Utf8[byte];
  out.append(glyph.bytes.data(), glyph.size);
}
inline std::size_t Cp437Utf8Size(std::uint8_t byte) {
  return kCp437Utf8[byte].size;
}

// The byte whose glyph is `glyph`; nothing for a character that code page 437 cannot show.
// The blank is byte 32, never byte 0.
std::optional<std::uint8_t> Cp437Byte(char32_t glyph);

}  // namespace murvo

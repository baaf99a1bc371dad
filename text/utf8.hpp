#pragma once
// UTF-8 as the program reads and writes it everywhere: a character has one spelling only, so
// that a text that reads back the same is the same text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace murvo {

// The character that begins at `at` (which must lie inside `text`), moving `at` past it.
// Nothing, with `at` left where it was, for a malformed one: a byte that begins no sequence,
// a sequence cut short or broken, an overlong form, a surrogate, or a code point past
// U+10FFFF.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at);

// A character of the Basic Multilingual Plane, where every glyph the screens show lies, in
// UTF-8: three bytes at most.
struct Utf8Glyph {
  std::array<char, 3> bytes;
  std::uint8_t size;
};
constexpr Utf8Glyph EncodeUtf8Glyph(char32_t glyph) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits & 0xFF); };
  if (glyph < 0x80) return {{byte(glyph), 0, 0}, 1};
  if (glyph < 0x800) return {{byte(0xC0 | (glyph >> 6)), byte(0x80 | (glyph & 0x3F)), 0}, 2};
  return {
      {byte(0xE0 | (glyph >> 12)), byte(0x80 | ((glyph >> 6) & 0x3F)), byte(0x80 | (glyph & 0x3F))},
      3};
}

}  // namespace murvo

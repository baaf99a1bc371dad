#pragma once
// Texts, prompts, file buffers and field values are all plain 8-bit byte strings shown as
// code page 437 glyphs. std::string holds any byte, NUL included, and lets the program's own
// texts be written as ordinary literals; code that interprets a byte casts it to uint8_t.
#include <cstdint>
#include <string>
#include <string_view>

namespace murvo {

using ByteString = std::string;
using ByteView = std::string_view;

inline std::uint8_t ByteAt(ByteView text, std::size_t index) {
  return static_cast<std::uint8_t>(text[index]);
}

inline char AsChar(std::uint8_t byte) {
  return static_cast<char>(byte);
}

}  // namespace murvo

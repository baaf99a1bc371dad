#pragma once
// What the palette tests share: the message a reader refuses with, and palettes that tell
// every index and every channel apart.
#include <functional>
#include <string>

#include "tools/palettes/riff_palette.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool::palette_testing {

// The low byte of a number, as a byte of a file.
inline char Byte(std::uint32_t number) {
  return AsChar(static_cast<std::uint8_t>(number & 0xFF));
}

// The ToolError's message, or "accepted" when the call returns.
inline std::string Refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const ToolError& error) {
    return error.what();
  }
  return "accepted";
}

// Colour k is (k, 255 - k, 7k mod 256): no two entries and no two channels alike.
inline GameColours Distinct() {
  GameColours colours{};
  for (std::size_t k = 0; k < colours.size(); ++k) {
    colours[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k),
                  static_cast<std::uint8_t>(7 * k % 256)};
  }
  return colours;
}

}  // namespace murvo::tool::palette_testing

#pragma once
// RIFF palette files ("RIFF", size, "PAL ", a "data" chunk holding version 0x0300, the entry
// count and 4-byte entries of red, green, blue and flags) and the game's own palette block of
// 256 red, green, blue triplets with 6-bit intensities.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fileio/byte_string.hpp"
#include "layouts/palette_block.hpp"

namespace murvo::tool {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const Colour&, const Colour&) = default;
};

// A palette as the game holds it: exactly 256 colours in index order.
using GameColours = std::array<Colour, kPaletteColours>;

ByteString EncodeRiffPalette(std::span<const Colour> colours);

// The entries of a RIFF palette file in index order, as many as its data chunk says; the
// flags bytes are dropped. Chunks before and after the data chunk are stepped over, and the
// RIFF size is not trusted (writers often get it wrong): only the file's own length bounds
// the chunks. ToolError saying what is wrong for anything else.
std::vector<Colour> DecodeRiffPalette(ByteView bytes);

// The block's colours at 8 bits, or a message naming the first intensity above 63, which a
// palette file could not carry back.
struct BlockColours {
  std::array<Colour, kPaletteColours> colours{};
  std::optional<std::string> problem;
};
BlockColours ColoursOfBlock(ByteView block);

}  // namespace murvo::tool

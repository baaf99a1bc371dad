#pragma once
// RIFF palette files ("RIFF", size, "PAL ", a "data" chunk holding version 0x0300, the entry
// count and 4-byte entries of red, green, blue and flags) and the game's own palette block of
// 256 red, green, blue triplets with 6-bit intensities.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fileio/byte_string.hpp"
#include "patches/palette_block.hpp"

namespace murvo::tool {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// 0..63 onto 0..255 with both ends kept, such that dropping the two low bits (what the
// palette import does) gives the 6-bit intensity back.
std::uint8_t EightBitIntensity(std::uint8_t six_bit);

ByteString EncodeRiffPalette(std::span<const Colour> colours);

// The block's colours at 8 bits, or a message naming the first intensity above 63, which a
// palette file could not carry back.
struct BlockColours {
  std::array<Colour, kPaletteColours> colours{};
  std::optional<std::string> problem;
};
BlockColours ColoursOfBlock(ByteView block);

}  // namespace murvo::tool

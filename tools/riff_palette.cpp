/*
 * Turns colours into the bytes of a palette file and the game's palette block into colours.
 * ColoursOfBlock widens its intensities through EightBitIntensity, and the array it fills can go
 * straight to EncodeRiffPalette. A bad intensity comes back as text beside the colours.
 */
#include "tools/riff_palette.hpp"

#include "weapons/value_codec.hpp"

namespace murvo::tool {

namespace {

constexpr std::uint32_t kPaletteVersion = 0x0300;

}  // namespace

std::uint8_t EightBitIntensity(std::uint8_t six_bit) {
  // The upper two of the six bits fill the low end: 32 gives 128 | 2 = 130, and 63 gives 252 | 3 =
  // 255.
  return static_cast<std::uint8_t>((six_bit << 2) | (six_bit >> 4));
}

ByteString EncodeRiffPalette(std::span<const Colour> colours) {
  const std::size_t data_size = 4 + kPaletteEntrySize * colours.size();
  ByteString bytes = "RIFF";
  // Leaves out "RIFF" and the size itself: 256 colours make data_size 1028, this size 1040 and the
  // whole file 1048 bytes.
  bytes += EncodeLittleEndian(static_cast<std::int64_t>(4 + 8 + data_size), 4);
  bytes += "PAL data";
  bytes += EncodeLittleEndian(static_cast<std::int64_t>(data_size), 4);
  bytes += EncodeLittleEndian(kPaletteVersion, 2);
  bytes += EncodeLittleEndian(static_cast<std::int64_t>(colours.size()), 2);
  for (const Colour& colour : colours) {
    bytes += AsChar(colour.red);
    bytes += AsChar(colour.green);
    bytes += AsChar(colour.blue);
    bytes += '\0';
  }
  return bytes;
}

BlockColours ColoursOfBlock(ByteView block) {
  static constexpr const char* kNames[] = {"red", "green", "blue"};
  BlockColours result;
  for (std::size_t i = 0; i < kPaletteBlockSize && i < block.size(); ++i) {
    const std::uint8_t intensity = ByteAt(block, i);
    if (intensity > 63 && !result.problem) {
      result.problem = "colour " + std::to_string(i / 3) + " has " + kNames[i % 3] + " intensity " +
                       std::to_string(intensity) + " at byte " +
                       std::to_string(kPaletteBlockPosition + static_cast<std::int64_t>(i)) +
                       ", above 63";
    }
    Colour& colour = result.colours[i / 3];
    std::uint8_t& channel = i % 3 == 0 ? colour.red : i % 3 == 1 ? colour.green : colour.blue;
    // The mask keeps the loop going past a bad value: 64 is stored as 0.
    channel = EightBitIntensity(intensity & 0x3F);
  }
  return result;
}

}  // namespace murvo::tool

#pragma once
// Where the game keeps its palette, and how a palette file holds one: the facts that the
// palette import, the tool and the tests share.
#include <cstddef>
#include <cstdint>

namespace murvo {

inline constexpr int kPaletteColours = 256;

// The block in murvo.exe: a red, a green and a blue byte of 6-bit intensity per colour.
inline constexpr std::int32_t kPaletteBlockPosition = 132775;
inline constexpr std::size_t kPaletteBlockSize = std::size_t{3} * kPaletteColours;
inline constexpr std::int32_t kLastPaletteBlockPosition =
    kPaletteBlockPosition + static_cast<std::int32_t>(kPaletteBlockSize) - 1;  // 133542

// A palette file's entries begin at this position, 4 bytes each: red, green, blue, flags.
inline constexpr std::int32_t kPaletteEntriesPosition = 25;
inline constexpr std::size_t kPaletteEntrySize = 4;
inline constexpr std::int32_t kLastPaletteEntryPosition =
    kPaletteEntriesPosition + static_cast<std::int32_t>(kPaletteEntrySize) * kPaletteColours - 1;

// A palette file's intensities are 8-bit; the game's are 6-bit, 0 to kMostSixBitIntensity.
inline constexpr std::uint8_t kMostSixBitIntensity = 63;

// What "Change palettte" keeps of an 8-bit intensity: its top six bits.
constexpr std::uint8_t SixBitIntensity(std::uint8_t eight_bit) {
  return static_cast<std::uint8_t>(eight_bit >> 2);
}

// 0..63 onto 0..255 with both ends kept (the top bits repeated below), such that
// SixBitIntensity gives the 6-bit intensity back: a colour exported and imported again is
// the game's own.
constexpr std::uint8_t EightBitIntensity(std::uint8_t six_bit) {
  return static_cast<std::uint8_t>((six_bit << 2) | (six_bit >> 4));
}

}  // namespace murvo

/*
 * Reads ACT, VGA and game-executable palettes from tables whose bytes are computed from their
 * offsets, so that a wrong offset or channel order shows up as a wrong number. What the encoders
 * write is compared with the source as well, and refusals are compared by their full message. The
 * Triplets helper here builds bytes, the reverse of its namesake in the tested code.
 */
#include "tools/palettes/raw_palette.hpp"

#include <gtest/gtest.h>

#include "tools/palettes/palette_test_support.hpp"

using namespace std::string_literals;

namespace murvo::tool {
namespace {

using palette_testing::Refusal;

// The byte at offset i is base + i modulo 256, so with base 0 colour 255 starts at 765 - 512 =
// 253.
ByteString Triplets(std::size_t count, std::uint8_t base) {
  ByteString bytes;
  for (std::size_t k = 0; k < count; ++k) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      bytes += AsChar(static_cast<std::uint8_t>(base + 3 * k + channel));
    }
  }
  return bytes;
}

// Both sizes as Adobe's file format description gives them: 256 triplets, then optionally
// the number of colours in use and the transparent index, 16-bit big-endian.
TEST(ActPalette, ReadsBothSizesAndTheColoursInUse) {
  const ByteString table = Triplets(256, 0);
  std::vector<Colour> colours = DecodeActPalette(table);
  ASSERT_EQ(colours.size(), 256u);
  EXPECT_EQ(colours[1], (Colour{3, 4, 5}));
  EXPECT_EQ(colours[255], (Colour{253, 254, 255}));

  // The s suffix keeps the zero bytes, at which a plain literal would end. Read low byte first,
  // this count would be 4096 and refused.
  colours = DecodeActPalette(table + "\x00\x10\xFF\xFF"s);  // 16 in use, none transparent
  ASSERT_EQ(colours.size(), 16u);
  EXPECT_EQ(colours[15], (Colour{45, 46, 47}));
  EXPECT_EQ(DecodeActPalette(table + "\x01\x00\x00\x03"s).size(), 256u);  // index 3 clear

  EXPECT_EQ(Refusal([&] { DecodeActPalette(table + '\0'); }),
            "769 bytes; a Photoshop ACT palette has 768 or 772 bytes");
  EXPECT_EQ(Refusal([&] { DecodeActPalette(table + "\x00\x00\xFF\xFF"s); }),
            "a Photoshop ACT palette of 0 colours in use, not 1 to 256");
  EXPECT_EQ(Refusal([&] { DecodeActPalette(table + "\x01\x01\xFF\xFF"s); }),
            "a Photoshop ACT palette of 257 colours in use, not 1 to 256");
}

TEST(ActPalette, WritesTheFullTable) {
  const GameColours colours = palette_testing::Distinct();
  const ByteString bytes = EncodeActPalette(colours);
  ASSERT_EQ(bytes.size(), 768u);
  EXPECT_EQ(bytes.substr(3, 3), "\x01\xFE\x07"s);
  const std::vector<Colour> back = DecodeActPalette(bytes);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), colours.begin(), colours.end()));
}

TEST(VgaPalette, SixBitValuesWidenAndNarrowAsTheImportDoes) {
  ByteString bytes = Triplets(256, 0);
  // Colour 21 takes offsets 63 to 65, which become 63, 0 and 1: the top of the range and the wrap.
  for (char& value : bytes) value = AsChar(static_cast<std::uint8_t>(value) % 64);
  const std::vector<Colour> colours = DecodeVgaPalette(bytes);
  ASSERT_EQ(colours.size(), 256u);
  EXPECT_EQ(colours[0], (Colour{0, 4, 8}));     // 0, 1, 2
  EXPECT_EQ(colours[21], (Colour{255, 0, 4}));  // 63, 0, 1

  GameColours eight{};
  std::copy(colours.begin(), colours.end(), eight.begin());
  EXPECT_EQ(EncodeVgaPalette(eight), bytes);
  eight[0] = {255, 3, 130};  // any 8-bit value goes down by the import's two-bit shift
  EXPECT_EQ(EncodeVgaPalette(eight).substr(0, 3), "\x3F\x00\x20"s);

  bytes[700] = '\x40';
  EXPECT_EQ(Refusal([&] { DecodeVgaPalette(bytes); }),
            "byte 701 holds 64, above 63: not a raw VGA palette of 6-bit intensities");
  // The 64 is still among these bytes, so this message also shows that the size is checked first.
  EXPECT_EQ(Refusal([&] { DecodeVgaPalette(bytes.substr(1)); }),
            "767 bytes; a raw VGA palette has 768");
}

TEST(GamePalette, TheBlockOfTheExecutableAtEightBits) {
  // The filler 0x70 is 112, above 63, so a block read even one byte off would be refused.
  ByteString game(kPaletteBlockPosition + kPaletteBlockSize + 10, '\x70');
  for (std::size_t i = 0; i < kPaletteBlockSize; ++i) {
    game[kPaletteBlockPosition - 1 + i] = AsChar(static_cast<std::uint8_t>(i % 64));
  }
  const std::vector<Colour> colours = DecodeGamePalette(game);
  ASSERT_EQ(colours.size(), 256u);
  EXPECT_EQ(colours[0], (Colour{0, 4, 8}));
  EXPECT_EQ(colours[255], (Colour{247, 251, 255}));  // 765..767 % 64: 61, 62, 63

  // One byte short: the block's last byte is number 133542.
  EXPECT_EQ(Refusal([&] { DecodeGamePalette(game.substr(0, 133541)); }),
            "133541 bytes, too short for the palette at bytes 132775-133542");
  // Offset 5 is colour 5 / 3 = 1, channel 5 % 3 = 2 (blue), at byte 132775 + 5.
  game[kPaletteBlockPosition - 1 + 5] = '\x41';
  EXPECT_EQ(Refusal([&] { DecodeGamePalette(game); }),
            "colour 1 has blue intensity 65 at byte 132780, above 63; no palette file could "
            "bring it back");
}

}  // namespace
}  // namespace murvo::tool

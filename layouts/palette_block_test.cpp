#include "layouts/palette_block.hpp"

#include <gtest/gtest.h>

namespace murvo {
namespace {

TEST(PaletteIntensity, EverySixBitIntensitySurvivesTheImportsShift) {
  for (int six = 0; six <= kMostSixBitIntensity; ++six) {
    const auto six_bit = static_cast<std::uint8_t>(six);
    EXPECT_EQ(SixBitIntensity(EightBitIntensity(six_bit)), six_bit);
  }
}

TEST(PaletteIntensity, BothWaysAsTheGameAndPaintProgramsSeeThem) {
  struct Case {
    std::uint8_t eight_bit;
    std::uint8_t six_bit;
  };
  // The import drops the two low bits: 0-3 are black, 252-255 full.
  const Case to_six[] = {{0, 0},    {3, 0},    {4, 1},    {127, 31},
                         {128, 32}, {251, 62}, {252, 63}, {255, 63}};
  for (const Case& c : to_six) {
    EXPECT_EQ(SixBitIntensity(c.eight_bit), c.six_bit) << int{c.eight_bit};
  }
  // The export spreads 0..63 over the whole 8-bit range: black stays black, full is 255.
  const Case to_eight[] = {{0, 0}, {4, 1}, {130, 32}, {251, 62}, {255, 63}};
  for (const Case& c : to_eight) {
    EXPECT_EQ(EightBitIntensity(c.six_bit), c.eight_bit) << int{c.six_bit};
  }
}

}  // namespace
}  // namespace murvo

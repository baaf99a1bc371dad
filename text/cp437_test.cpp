/*
 * Checks the mapping from bytes to glyphs and its inverse against each other: first on marked
 * bytes, then over 1 to 255, last on characters outside the mapping.
 */
#include "text/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace murvo {
namespace {

TEST(Cp437, GlyphsOfMarkedBytes) {
  EXPECT_EQ(Cp437Glyph(0), U' ');
  EXPECT_EQ(Cp437Glyph(1), U'\u263A');
  EXPECT_EQ(Cp437Glyph(32), U' ');
  EXPECT_EQ(Cp437Glyph('A'), U'A');
  EXPECT_EQ(Cp437Glyph(127), U'\u2302');
  EXPECT_EQ(Cp437Glyph(128), U'\u00C7');
  EXPECT_EQ(Cp437Glyph(175), U'\u00BB');
  EXPECT_EQ(Cp437Glyph(176), U'\u2591');
  EXPECT_EQ(Cp437Glyph(219), U'\u2588');
  EXPECT_EQ(Cp437Glyph(225), U'\u00DF');
  EXPECT_EQ(Cp437Glyph(254), U'\u25A0');
  EXPECT_EQ(Cp437Glyph(255), U'\u00A0');
}

TEST(Cp437, EveryByteButNulHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  // Starts at 1 because bytes 0 and 32 share the blank, which would fail both checks. The counter
  // is an int so that it can reach 256; a uint8_t would wrap to 0 and loop for ever.
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t glyph = Cp437Glyph(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte;
    EXPECT_EQ(Cp437Byte(glyph), std::optional<std::uint8_t>(byte)) << "byte " << byte;
  }
}

TEST(Cp437, LookAlikesAndStrangers) {
  EXPECT_EQ(Cp437Byte(U' '), std::optional<std::uint8_t>(32));
  // Byte 225 shows as U+00DF, yet the Greek beta must lead to it too.
  EXPECT_EQ(Cp437Byte(U'\u03B2'), std::optional<std::uint8_t>(225));
  EXPECT_EQ(Cp437Byte(U'\u03BC'), std::optional<std::uint8_t>(230));
  EXPECT_EQ(Cp437Byte(U'\u20AC'), std::nullopt);
  EXPECT_EQ(Cp437Byte(U'\U0001F600'), std::nullopt);
  // One past the last Unicode code point.
  EXPECT_EQ(Cp437Byte(0x110000), std::nullopt);
}

}  // namespace
}  // namespace murvo

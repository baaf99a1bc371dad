/*
 * Checks the encoders made for named character sets, first alone and then inside a GlyphEncoding
 * that falls back on the terminal's alternate character set for lines.
 */
#include "terminal/terminal_charset.hpp"

#include <gtest/gtest.h>

namespace murvo {
namespace {

TEST(EncoderFor, ConvertsThroughTheCLibrary) {
  const CharacterEncoder latin1 = EncoderFor("ISO-8859-1");
  ASSERT_TRUE(latin1);
  EXPECT_EQ(latin1(U'\u00BB'), std::optional<std::string>("\xBB"));
  EXPECT_EQ(latin1(U'\u00E9'), std::optional<std::string>("\xE9"));
  EXPECT_EQ(latin1(U'A'), std::optional<std::string>("A"));
  EXPECT_EQ(latin1(U'\u2500'), std::nullopt);
  // Once refused, the next character still converts: nothing of the failure is kept.
  EXPECT_EQ(latin1(U'\u00A3'), std::optional<std::string>("\xA3"));

  // Unlike Latin-1, KOI8-R has the horizontal line, so the glyph refused above converts here to a
  // single byte.
  const CharacterEncoder koi8 = EncoderFor("KOI8-R");
  ASSERT_TRUE(koi8);
  EXPECT_EQ(koi8(U'\u2500'), std::optional<std::string>("\x80"));
}

// Both cases give an empty encoder, so the result alone does not tell UTF-8 from a failure.
TEST(EncoderFor, NothingForUtf8OrAnUnknownSet) {
  EXPECT_FALSE(EncoderFor("UTF-8"));
  EXPECT_FALSE(EncoderFor("MURVO-NO-SUCH-SET"));
}

TEST(EncoderFor, Latin1GlyphsWithXtermLines) {
  const GlyphEncoding encoding = GlyphEncoding::ForCharacterSet(
      EncoderFor("ISO-8859-1"),
      {"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\033(0", "\033(B"});
  std::string out;
  // Code page 437 bytes: two glyphs Latin-1 has, three line pieces it lacks, and the Greek alpha,
  // which comes out as a plain a.
  for (const int byte : {0xAF, 0x82, 0xDA, 0xC4, 0xBF, 0xE0}) {
    encoding.Append(static_cast<std::uint8_t>(byte), out);
  }
  // Each line piece carries its own switch in and out.
  EXPECT_EQ(out, "\xBB\xE9\033(0l\033(B\033(0q\033(B\033(0k\033(Ba");
}

}  // namespace
}  // namespace murvo

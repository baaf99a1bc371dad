/*
 * Checks decoding against hand-written byte strings, then encoding against others, and last feeds
 * the encoder's output back through the decoder. Each decoding case checks the position as well as
 * the character, since callers step through a text by it.
 */
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace murvo {
namespace {

using namespace std::string_literals;

TEST(NextUtf8, EachCharacterHasOneSpellingOnly) {
  struct Case {
    std::string text;
    std::optional<char32_t> character;  // nothing: malformed, and the position stays
    std::size_t length;
  };
  // The s suffix keeps the NUL: a plain "\0" would become an empty string, leaving no byte at
  // position 0 to read.
  const Case cases[] = {
      {"A", U'A', 1},
      {"\0"s, U'\0', 1},
      {"\xC3\xA9x", U'\u00E9', 2},
      {"\xE2\x96\x91", U'\u2591', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"\xC2\x80", U'\u0080', 2},             // a C1 control is well formed; callers decide
      {"\x80", std::nullopt, 0},              // a continuation byte alone
      {"\xFF", std::nullopt, 0},              // no sequence begins so
      {"\xC3", std::nullopt, 0},              // cut short
      {"\xE2\x96", std::nullopt, 0},          // cut short
      {"\xC3x", std::nullopt, 0},             // broken
      {"\xC0\x80", std::nullopt, 0},          // overlong NUL
      {"\xE0\x80\xAF", std::nullopt, 0},      // overlong slash
      {"\xF0\x82\x82\xAC", std::nullopt, 0},  // overlong euro sign
      {"\xED\xA0\x80", std::nullopt, 0},      // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt, 0},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    std::size_t at = 0;
    EXPECT_EQ(NextUtf8(c.text, at), c.character) << testing::PrintToString(c.text);
    EXPECT_EQ(at, c.length) << testing::PrintToString(c.text);
  }
}

TEST(NextUtf8, ReadsOnFromWhereTheLastCharacterEnded) {
  const std::string text = "a\xC3\xA9\xE2\x96\x91";
  std::size_t at = 0;
  // The text must stay well formed: a malformed byte would leave `at` in place and the loop would
  // never end.
  std::u32string read;
  while (at < text.size()) read += NextUtf8(text, at).value_or(U'?');
  EXPECT_EQ(read, U"a\u00E9\u2591");
  EXPECT_EQ(at, text.size());
}

TEST(EncodeUtf8Glyph, WritesTheOneSpellingThatNextUtf8Reads) {
  struct Case {
    char32_t glyph;
    std::string bytes;
  };
  // The pairs 7F/80 and 7FF/800 sit on either side of the steps to two and three bytes.
  const Case cases[] = {
      {U'\0', "\0"s},
      {U'A', "A"},
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\u2591', "\xE2\x96\x91"},
      {U'\uFFFD', "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    const Utf8Glyph encoded = EncodeUtf8Glyph(c.glyph);
    // The size bounds the string, as unused bytes are zero and U+0000 is itself one zero byte.
    EXPECT_EQ(std::string(encoded.bytes.data(), encoded.size), c.bytes);
  }
  for (char32_t glyph = 0; glyph <= 0xFFFF; ++glyph) {
    // The encoder would write three bytes for a surrogate, which NextUtf8 refuses.
    if (glyph >= 0xD800 && glyph <= 0xDFFF) continue;
    const Utf8Glyph encoded = EncodeUtf8Glyph(glyph);
    std::size_t at = 0;
    // ASSERT ends the test at the first mismatch instead of reporting thousands.
    ASSERT_EQ(NextUtf8(std::string_view(encoded.bytes.data(), encoded.size), at), glyph);
    ASSERT_EQ(at, encoded.size);
  }
}

}  // namespace
}  // namespace murvo

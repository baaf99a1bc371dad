/*
 * Checks the code page conversion in both directions: the round trip of the full byte range, the
 * choice between glyph and escape, hand-written input, and refusals.
 */
#include "tools/text/cp437_text.hpp"

#include <gtest/gtest.h>

namespace murvo::tool {
namespace {

TEST(Cp437Text, EveryByteComesBackThroughUtf8) {
  ByteString all;
  for (int byte = 0; byte < 256; ++byte) all += AsChar(static_cast<std::uint8_t>(byte));
  const auto back = Utf8ToCp437(Cp437ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(Cp437Text, GlyphsWhereTheyLeadBackEscapesWhereNot) {
  EXPECT_EQ(Cp437ToUtf8("GUN-2"), "GUN-2");
  EXPECT_EQ(Cp437ToUtf8("\x92THER"), "ÆTHER");
  // The length is given because a plain literal would end at the zero byte.
  EXPECT_EQ(Cp437ToUtf8(ByteString("A\0B", 3)), "A\\x00B");  // byte 0 would read back as 32
  EXPECT_EQ(Cp437ToUtf8("a\\b"), "a\\\\b");
  EXPECT_EQ(Cp437ToUtf8("\x01\x7F\xFF"), "☺⌂\u00A0");
}

TEST(Cp437Text, HandWrittenTextsReadAsTheCodePage) {
  EXPECT_EQ(Utf8ToCp437("\\x41\\x7f\\\\"), "A\x7F\\");
  EXPECT_EQ(Utf8ToCp437("β"), "\xE1");  // the Greek beta stands for the sharp s
  EXPECT_EQ(Utf8ToCp437(""), "");
}

TEST(Cp437Text, RefusesWhatDoesNotConvert) {
  struct Case {
    std::string text;
    std::string message_part;
  };
  // The cases cover broken escapes, a sequence cut short, an overlong zero, a surrogate, and the
  // euro sign, which is good UTF-8 but has no byte in the code page.
  const Case cases[] = {
      {"a\\n", "backslash"},     {"\\x4", "backslash"}, {"\\xG1", "backslash"},
      {"end\\", "backslash"},    {"\xC3", "not UTF-8"}, {"\xC0\x80", "not UTF-8"},
      {"\xED\xA0\x80", "UTF-8"}, {"€", "U+20AC"},
  };
  for (const Case& c : cases) {
    TextError error;
    Utf8ToCp437(c.text, error);
    EXPECT_NE(error.message.find(c.message_part), std::string::npos)
        << c.text << " gave: " << error.message;
    // The overload without an error must refuse the same texts.
    EXPECT_FALSE(Utf8ToCp437(c.text).has_value()) << c.text;
  }
}

}  // namespace
}  // namespace murvo::tool

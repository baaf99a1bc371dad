/*
 * Pins the byte and text forms that value_codec gives for different widths. The cases pair raw
 * little-endian or counted bytes with the exact result and sit mostly at the edges: sign bit,
 * largest value, full text, one character too many. Literals that hold a NUL need the s suffix, or
 * the string would end there.
 */
#include "weapons/files/value_codec.hpp"

#include <gtest/gtest.h>

namespace murvo {
namespace {

using namespace std::string_literals;

// The result is compared whole with shown, sign position and trailing NULs included.
struct DisplayCase {
  std::uint8_t size;
  ByteString value;
  ByteString shown;
};

// E8 03 is 0x03E8, so 1000 with a blank in front. FF is 255 in one byte but FF FF is -1 in two, as
// only the wider numbers are signed.
TEST(FormatValueTest, ShowsEachKindWithItsSignPosition) {
  const DisplayCase cases[] = {
      {1, "\xFF", " 255"},
      {1, "\x00"s, " 0"},
      {2, "\xFF\xFF", "-1"},
      {2, "\xE8\x03", " 1000"},
      {2, "\x00\x80"s, "-32768"},
      {4, "\x00\x00\x00\x80"s, "-2147483648"},
      {4, "\xFF\xFF\xFF\x7F", " 2147483647"},
      {4, "\x01\x00\x00\x01"s, " 16777217"},
      // Text: everything behind the length byte, which is not consulted.
      {14,
       "\x03"
       "ABCDEFGHIJKLM",
       "ABCDEFGHIJKLM"},
      {14,
       "\x02"
       "AB\0\0\0\0\0\0\0\0\0\0\0"s,
       "AB\0\0\0\0\0\0\0\0\0\0\0"s},
      {5, "\x09WXYZ", "WXYZ"},
      {0, "", ""},
      {3, "\x01\x02\x03", ""},
  };
  for (const DisplayCase& c : cases) {
    EXPECT_EQ(FormatValue(c.size, c.value), c.shown) << "size " << int(c.size);
  }
}

TEST(FormatNumberTest, ZeroAndExtremes) {
  EXPECT_EQ(FormatNumber(0), " 0");
  EXPECT_EQ(FormatNumber(-7), "-7");
  EXPECT_EQ(FormatNumber(-9223372036854775807LL - 1), "-9223372036854775808");
}

// Widths on both sides of the gap at 3 are tested, and 5 and 255 bound the text widths.
TEST(ValueKindTest, SizeDecidesTheKind) {
  EXPECT_EQ(ValueKindOf(0), ValueKind::kNone);
  EXPECT_EQ(ValueKindOf(1), ValueKind::kByte);
  EXPECT_EQ(ValueKindOf(2), ValueKind::kInt16);
  EXPECT_EQ(ValueKindOf(3), ValueKind::kNone);
  EXPECT_EQ(ValueKindOf(4), ValueKind::kInt32);
  EXPECT_EQ(ValueKindOf(5), ValueKind::kText);
  EXPECT_EQ(ValueKindOf(255), ValueKind::kText);
}

TEST(EncodeTest, IntegersAreLittleEndianAndTextsAreCounted) {
  EXPECT_EQ(EncodeLittleEndian(2147483647, 4), "\xFF\xFF\xFF\x7F");
  EXPECT_EQ(EncodeLittleEndian(1000, 2), "\xE8\x03");
  EXPECT_EQ(EncodeLittleEndian(255, 1), "\xFF");
  EXPECT_EQ(EncodeText("PLASMA", 14), "\x06PLASMA\0\0\0\0\0\0\0"s);
  EXPECT_EQ(EncodeText("", 14), ByteString(14, '\0'));
  EXPECT_EQ(EncodeText("ABCDEFGHIJKLM", 14),
            "\x0D"
            "ABCDEFGHIJKLM");
  // Width 14 leaves 13 characters behind the length byte; the fourteenth does not fit.
  EXPECT_EQ(EncodeText("ABCDEFGHIJKLMN", 14), std::nullopt);
  EXPECT_EQ(EncodeText("ABCD", 5),
            "\x04"
            "ABCD");
  EXPECT_EQ(EncodeText("ABCDE", 5), std::nullopt);
}

TEST(UpperCaseTest, OnlyAsciiLettersChange) {
  EXPECT_EQ(UpperCase("Gun-2"), "GUN-2");
  // The backquote and { lie just outside a..z, @ and [ just outside A..Z.
  EXPECT_EQ(UpperCase("az`{@[\x81\xA4"), "AZ`{@[\x81\xA4");
}

}  // namespace
}  // namespace murvo

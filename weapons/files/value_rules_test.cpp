/*
 * Checks which typed numbers and texts a field accepts and which bytes they become. AcceptNumber
 * tests the range before it rounds, then encodes at the field's width; AcceptText takes only text
 * widths and pads to them. A refusal is nullopt, never a clipped value, whereas NameRecordFor does
 * cut a long text to fit.
 */
#include "weapons/files/value_rules.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "weapons/files/value_codec.hpp"

namespace murvo {
namespace {

using namespace std::string_literals;

struct NumberCase {
  std::uint8_t size;
  double typed;
  std::optional<ByteString> stored;
};

// 255.4 would round to 255 and -0.4 to 0, yet both lie outside 0-255 as typed and are refused.
// 254.5 is inside and goes down to the even 254, while 1.5 goes up to 2.
TEST(AcceptNumberTest, RangeTestsTheTypedNumberThenRoundsHalfToEven) {
  const NumberCase cases[] = {
      {1, 255.4, std::nullopt},
      {1, 254.6, "\xFF"},
      {1, 254.5, "\xFE"},
      {1, 0.5, "\x00"s},
      {1, 1.5, "\x02"},
      {1, 2.5, "\x02"},
      {1, 0.4, "\x00"s},
      {1, -0.4, std::nullopt},
      {1, 256, std::nullopt},
      {1, 0, "\x00"s},
      {2, 32767, "\xFF\x7F"},
      {2, 1000, "\xE8\x03"},
      {2, 32768, std::nullopt},
      {2, -1, std::nullopt},
      {4, 2147483647, "\xFF\xFF\xFF\x7F"},
      {4, 16777217, "\x01\x00\x00\x01"s},
      {4, 0, "\x00\x00\x00\x00"s},
      {4, 2147483648.0, std::nullopt},
      {4, 2147483647.4, std::nullopt},
      {4, -1, std::nullopt},
      // Only numeric fields take numbers.
      {0, 1, std::nullopt},
      {3, 1, std::nullopt},
      {14, 1, std::nullopt},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(AcceptNumber(c.size, c.typed), c.stored) << "size " << int(c.size) << ": " << c.typed;
  }
}

TEST(AcceptTextTest, TextKeepsItsFieldsWidth) {
  EXPECT_EQ(AcceptText(14, "PLASMA"), "\x06PLASMA\0\0\0\0\0\0\0"s);
  EXPECT_EQ(AcceptText(14, "ABCDEFGHIJKLM"),
            "\x0D"
            "ABCDEFGHIJKLM");
  EXPECT_EQ(AcceptText(14, "ABCDEFGHIJKLMN"), std::nullopt);
  EXPECT_EQ(AcceptText(14, ""), ByteString(14, '\0'));
  EXPECT_EQ(AcceptText(6, "ABCDE"),
            "\x05"
            "ABCDE");
  EXPECT_EQ(AcceptText(6, "ABCDEF"), std::nullopt);
  EXPECT_EQ(AcceptText(20, "ABCDEFGHIJKLMNOPQRS"),
            "\x13"
            "ABCDEFGHIJKLMNOPQRS");
  // One character and its length byte would fill two bytes, but width 2 means a number.
  EXPECT_EQ(AcceptText(2, "A"), std::nullopt);
  // The name record stays a 14-byte counted name even for a wider field.
  EXPECT_EQ(NameRecordFor("ABCDEFGHIJKLMNOPQRS"),
            "\x0D"
            "ABCDEFGHIJKLM");
}

// A 4-byte field keeps the range out of the way, so 255.4 is accepted here and rounds to 255.
TEST(AcceptNumberTest, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, double> cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {254.5, 254},
      {254.6, 255},
      {0.4, 0},
      {255.4, 255},
      {3.0, 3},
      {2147483646.5, 2147483646},
      {2147483647, 2147483647},
  };
  for (const auto& [typed, whole] : cases) {
    EXPECT_EQ(AcceptNumber(4, typed), EncodeLittleEndian(static_cast<std::int64_t>(whole), 4))
        << typed;
  }
}

}  // namespace
}  // namespace murvo

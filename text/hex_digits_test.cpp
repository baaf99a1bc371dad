/*
 * Runs tables of cases through the writing and the reading of hexadecimal digits; Hex and
 * AppendHex share one table, so they have to agree.
 */
#include "text/hex_digits.hpp"

#include <gtest/gtest.h>

namespace murvo {
namespace {

TEST(HexDigits, WritesTheLowDigitsMostSignificantFirst) {
  struct Case {
    std::uint32_t value;
    int digits;
    HexLetters letters;
    const char* text;
  };
  const Case cases[] = {
      {0x1B, 2, HexLetters::kCapital, "1B"},
      {0x1B, 2, HexLetters::kSmall, "1b"},
      {0x0, 2, HexLetters::kCapital, "00"},
      {0xFF, 2, HexLetters::kSmall, "ff"},
      {0x2591, 4, HexLetters::kCapital, "2591"},
      {0xE9, 4, HexLetters::kCapital, "00E9"},
      {0x1F600, 4, HexLetters::kCapital, "F600"},  // only the digits asked for
      {0xDEADBEEF, 8, HexLetters::kSmall, "deadbeef"},
      {0xAB, 0, HexLetters::kCapital, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(c.value, c.digits, c.letters), c.text);
    // Text already in the string shows that AppendHex adds to it instead of replacing it.
    std::string appended = "\\x";
    AppendHex(c.value, c.digits, appended, c.letters);
    EXPECT_EQ(appended, std::string("\\x") + c.text);
  }
}

TEST(HexDigits, ReadsADigitOfEitherCaseAndNothingElse) {
  struct Case {
    char c;
    int value;
  };
  // '/', ':', '@', 'G', '`' and 'g' stand right beside the three accepted ranges. '\xC6' is 'F'
  // with the top bit set, and negative where char is signed; it must not pass for a digit.
  const Case cases[] = {{'0', 0},  {'9', 9},  {'a', 10},  {'A', 10},   {'f', 15}, {'F', 15},
                        {'g', -1}, {'G', -1}, {'/', -1},  {':', -1},   {'@', -1}, {'`', -1},
                        {' ', -1}, {'x', -1}, {'\0', -1}, {'\xC6', -1}};
  for (const Case& c : cases) EXPECT_EQ(HexDigitValue(c.c), c.value) << c.c;
}

}  // namespace
}  // namespace murvo

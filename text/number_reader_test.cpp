/*
 * Pins down what ReadNumber, ReadInteger and ReadMessage answer, mostly through tables of lines
 * with the expected status and value. Two parameterized fixtures, one for each reading function,
 * run the tables; the groups for ReadNumber follow its branches: decimal, leftovers, based, marks
 * and overflow. A separate test walks through prefixes to show that the reader keeps to its view.
 */
#include "text/number_reader.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace murvo {
namespace {

constexpr auto kValue = ReadStatus::kValue;
constexpr auto kNoValue = ReadStatus::kNoValue;
constexpr auto kOverflow = ReadStatus::kOverflow;
constexpr auto kMismatch = ReadStatus::kTypeMismatch;

struct NumberCase {
  std::string line;
  ReadStatus status;
  double value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NumberCase. It makes a failing case show its line instead of raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.line << '"';
}

class ReadNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, Reads) {
  const NumberCase& c = GetParam();
  const NumberReading reading = ReadNumber(c.line);
  EXPECT_EQ(reading.status, c.status);
  // For the other statuses the value in the table is a mere filler and is not compared.
  if (c.status == kValue) {
    // An exact comparison, with no tolerance for rounding. Since -0.0 equals 0.0, it does not see
    // the sign that "-" leaves on its zero.
    EXPECT_EQ(reading.value, c.value);
  }
}

// 9007199254740993 is 2^53 + 1, which no double can hold; it lies halfway between two doubles and
// goes to the even one, 9007199254740992. "1e" counts as exponent 0, "1e-400" sinks to zero, and
// the last line is the largest finite double, just short of overflow.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ReadNumberTest,
    ::testing::Values(
        NumberCase{"", kValue, 0}, NumberCase{"    ", kValue, 0}, NumberCase{"  12  ", kValue, 12},
        NumberCase{"1 2", kValue, 12}, NumberCase{"- 1 2 . 5", kValue, -12.5},
        NumberCase{"+7", kValue, 7}, NumberCase{"2.5", kValue, 2.5}, NumberCase{".5", kValue, 0.5},
        NumberCase{"-", kValue, 0}, NumberCase{".", kValue, 0}, NumberCase{"1e3", kValue, 1000},
        NumberCase{"1D3", kValue, 1000}, NumberCase{"1d+3", kValue, 1000},
        NumberCase{"1E 3", kValue, 1000}, NumberCase{"25e-1", kValue, 2.5},
        NumberCase{"1e", kValue, 1}, NumberCase{"2147483647", kValue, 2147483647.0},
        NumberCase{"9007199254740993", kValue, 9007199254740992.0}, NumberCase{"0.1", kValue, 0.1},
        NumberCase{"1e-400", kValue, 0}, NumberCase{"0e999999999999999999", kValue, 0},
        NumberCase{"1.7976931348623157e308", kValue, DBL_MAX}));

// In these lines a valid start is followed by something the scan cannot use: the second point in
// "1.2.3", the second sign in "--1", the second mark in "1%%", the 8 that is no octal digit. The
// last case gives its length explicitly, because otherwise the string would end before the NUL
// byte that must be refused.
INSTANTIATE_TEST_SUITE_P(
    NoValue, ReadNumberTest,
    ::testing::Values(NumberCase{"12abc", kNoValue, 0}, NumberCase{"1,2", kNoValue, 0},
                      NumberCase{"abc", kNoValue, 0}, NumberCase{"1.2.3", kNoValue, 0},
                      NumberCase{"--1", kNoValue, 0}, NumberCase{"1%%", kNoValue, 0},
                      NumberCase{"1e999 x", kNoValue, 0}, NumberCase{"&H 1", kNoValue, 0},
                      NumberCase{"&8", kNoValue, 0}, NumberCase{"&HFG", kNoValue, 0},
                      NumberCase{std::string("1\0", 2), kNoValue, 0}));

// The pairs sit on the edges of the signed readings: &H7FFF and &H8000 for 16 bits, &H7FFFFFFF and
// &H80000000 for 32. Octal 177777 is the same pattern as &HFFFF, so it is -1 as well. Leading
// zeros do not count towards the size, and &H100000000 is the first value past 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Based, ReadNumberTest,
    ::testing::Values(NumberCase{"&HFF", kValue, 255}, NumberCase{"&hff", kValue, 255},
                      NumberCase{"  &H7FFF  ", kValue, 32767}, NumberCase{"&HFFFF", kValue, -1},
                      NumberCase{"&H8000", kValue, -32768}, NumberCase{"&H10000", kValue, 65536},
                      NumberCase{"&H7FFFFFFF", kValue, 2147483647},
                      NumberCase{"&H80000000", kValue, -2147483648.0},
                      NumberCase{"&HFFFFFFFF", kValue, -1},
                      NumberCase{"&H0000000000FF", kValue, 255},
                      NumberCase{"&H100000000", kOverflow, 0}, NumberCase{"&O17", kValue, 15},
                      NumberCase{"&o17", kValue, 15}, NumberCase{"&17", kValue, 15},
                      NumberCase{"&177777", kValue, -1}, NumberCase{"&H", kValue, 0},
                      NumberCase{"&", kValue, 0}));

// "&HFFFF%" passes because the pattern has already become -1 when the mark is checked, while
// "&H10000%" is 65536 and fails. "1.0%" and "1e2%" fail by their spelling although their values
// would fit.
INSTANTIATE_TEST_SUITE_P(
    TypeMarks, ReadNumberTest,
    ::testing::Values(NumberCase{"5%", kValue, 5}, NumberCase{"-32768%", kValue, -32768},
                      NumberCase{"32767 %", kValue, 32767}, NumberCase{"32768%", kMismatch, 0},
                      NumberCase{"1.0%", kMismatch, 0}, NumberCase{"1e2%", kMismatch, 0},
                      NumberCase{"&HFFFF%", kValue, -1}, NumberCase{"&H10000%", kMismatch, 0},
                      NumberCase{"40000&", kValue, 40000},
                      NumberCase{"-2147483648&", kValue, -2147483648.0},
                      NumberCase{"2147483648&", kMismatch, 0}, NumberCase{"1.5&", kMismatch, 0},
                      NumberCase{"1.5!", kValue, 1.5}, NumberCase{"1e3#", kValue, 1000},
                      NumberCase{"32768% x", kMismatch, 0}));

// Covers the ways to grow too large: a plain exponent, a negative number, an exponent too long for
// a long long, 310 digits with no exponent at all, and a value just above the largest double. The
// '!' in the last case does not turn the overflow into a mismatch.
INSTANTIATE_TEST_SUITE_P(Overflow, ReadNumberTest,
                         ::testing::Values(NumberCase{"1e309", kOverflow, 0},
                                           NumberCase{"-1D400", kOverflow, 0},
                                           NumberCase{"1e99999999999999999999", kOverflow, 0},
                                           NumberCase{std::string(310, '9'), kOverflow, 0},
                                           NumberCase{"1.8e308!", kOverflow, 0}));

TEST(ReadNumber, LooksAtNothingPastTheEndOfTheLine) {
  // A digit right behind each prefix would change the reading of a reader that looked past
  // the end of its view.
  for (const std::string line : {"&H", "&O7", "-1.5E+", "12.", "1 2 e - 3 ", "1e", "&"}) {
    // Runs up to and including the full length, so the empty prefix and the whole line are tried
    // too.
    for (std::size_t n = 0; n <= line.size(); ++n) {
      const std::string prefix = line.substr(0, n);
      const std::string followed = prefix + "9";
      // The view ends right before the added 9. With the prefix "1e", reading one character too
      // far would give 1e9 instead of 1. The comparison covers status and value together.
      EXPECT_EQ(ReadNumber(std::string_view(followed).substr(0, n)), ReadNumber(prefix))
          << '"' << prefix << '"';
    }
  }
}

// The value is an int, wider than the 16-bit result it is compared with.
struct IntegerCase {
  std::string line;
  ReadStatus status;
  int value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << '"' << c.line << '"';
}

class ReadIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, RoundsHalfToEvenWithin16Bits) {
  const IntegerCase& c = GetParam();
  const IntegerReading reading = ReadInteger(c.line);
  EXPECT_EQ(reading.status, c.status);
  if (c.status == kValue) {
    EXPECT_EQ(reading.value, c.value);
  }
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2, but 2.5000001 is no
// tie and gives 3. At the edges 32767.4 and -32768.5 still fit after rounding, while 32767.5 and
// -32768.6 do not. The last three cases show that a failure of ReadNumber is passed on unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadIntegerTest,
    ::testing::Values(IntegerCase{"", kValue, 0}, IntegerCase{" 12 ", kValue, 12},
                      IntegerCase{"1 2", kValue, 12}, IntegerCase{"2.5", kValue, 2},
                      IntegerCase{"3.5", kValue, 4}, IntegerCase{"-0.4", kValue, 0},
                      IntegerCase{"-0.5", kValue, 0}, IntegerCase{"-1.5", kValue, -2},
                      IntegerCase{"2.5000001", kValue, 3}, IntegerCase{"&HFF", kValue, 255},
                      IntegerCase{"&HFFFF", kValue, -1}, IntegerCase{"32767", kValue, 32767},
                      IntegerCase{"32767.5", kOverflow, 0}, IntegerCase{"32767.4", kValue, 32767},
                      IntegerCase{"-32768.5", kValue, -32768},
                      IntegerCase{"-32768.6", kOverflow, 0}, IntegerCase{"40000", kOverflow, 0},
                      IntegerCase{"-40000", kOverflow, 0}, IntegerCase{"&H10000", kOverflow, 0},
                      IntegerCase{"1e300", kOverflow, 0}, IntegerCase{"12abc", kNoValue, 0},
                      IntegerCase{"1,2", kNoValue, 0}, IntegerCase{"1.5%", kMismatch, 0}));

// The wording is fixed here because it is shown to the user; a line without a number has no
// message of its own.
TEST(ReadMessage, NamesTheFailureTexts) {
  EXPECT_EQ(ReadMessage(kOverflow), "Overflow");
  EXPECT_EQ(ReadMessage(kMismatch), "Type mismatch");
  EXPECT_EQ(ReadMessage(kNoValue), "");
}

}  // namespace
}  // namespace murvo

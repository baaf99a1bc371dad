/*
 * Exercises the number reading through the public functions, mostly with tables of cells.
 * SCOPED_TRACE puts the cell in a failure's output, since the rows share the same assertions. The
 * last test passes ReadCellNumber's result straight to DisplayOfHeld, so a wrong form, value or
 * digit count shows up there too.
 */
#include "tools/text/cell_numbers.hpp"

#include <gtest/gtest.h>

namespace murvo::tool {
namespace {

TEST(CellNumbers, WholeNumbersWithinTheirBounds) {
  // Both bounds belong to the range, so the tests take a value on the edge and the one just past
  // it.
  EXPECT_EQ(ParseWhole(" -2147483648", INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(ParseWhole("2147483648", INT32_MIN, INT32_MAX), std::nullopt);
  EXPECT_EQ(ParseWhole("255", 0, 255), 255);
  EXPECT_EQ(ParseWhole("256", 0, 255), std::nullopt);
  EXPECT_EQ(ParseWhole("1.0", 0, 255), std::nullopt);
  EXPECT_EQ(ParseWhole("", 0, 255), std::nullopt);
}

TEST(CellNumbers, ASheetCellIsAWholeNumberOrAnEditorsBasedNumber) {
  using enum CellNumberForm;
  // Near pairs mark where the forms part: "1.000" is grouped and means 1000, "1000.0" has too many
  // leading digits for that and is a decimal. The literals with no-break spaces are split because
  // a hex escape swallows any hex digits after it, here the "280".
  const struct {
    const char* cell;
    CellNumberForm form;
    double value;
  } cases[] = {
      {"1000", kWhole, 1000},
      {" -12 ", kWhole, -12},
      {"+7", kWhole, 7},
      {"0040", kWhole, 40},
      {"&HFE", kBased, 254},
      {"&hFFFF", kBased, -1},  // as the editor reads it
      {"&O17", kBased, 15},
      {"&17", kBased, 15},
      {"1E+04", kExponent, 10000},
      {"4.83E+04", kExponent, 48300},
      {"4,83e4", kExponent, 48300},
      {"-2.5E-01", kExponent, -0.25},
      {"1E3", kExponent, 1000},
      {"12.5", kDecimalPoint, 12.5},
      {"1000.0", kDecimalPoint, 1000},
      {".5", kDecimalPoint, 0.5},
      {"12,5", kDecimalComma, 12.5},
      {"1.000", kThousands, 1000},
      {"10,280", kThousands, 10280},
      {"1.234.567,5", kThousands, 1234567.5},
      {"10 280", kThousands, 10280},
      {"1'000", kThousands, 1000},
      {"10\xC2\xA0"
       "280",
       kThousands, 10280},
      {"10\xE2\x80\xAF"
       "280",
       kThousands, 10280},
      {"", kNoNumber, 0},
      {"ten", kNoNumber, 0},
      {"12 34", kNoNumber, 0},
      {"1 2", kNoNumber, 0},
      {"12%", kNoNumber, 0},
      {"&HFG", kNoNumber, 0},
      {"&O8", kNoNumber, 0},
      {"&H", kNoNumber, 0},
      {"1E", kNoNumber, 0},
      {"E5", kNoNumber, 0},
      {"1.2.3", kNoNumber, 0},
      {"1,0000", kDecimalComma, 1},
      {".", kNoNumber, 0},
      {"nan", kNoNumber, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const CellNumber number = ReadCellNumber(c.cell);
    EXPECT_EQ(number.form, c.form);
    // The value means something only when a form was recognised, so the zeros in the kNoNumber
    // rows are not compared.
    if (c.form != kNoNumber) {
      EXPECT_EQ(number.value, c.value);
    }
  }
  EXPECT_GT(ReadCellNumber("&HFFFFFFFFF").value, 1e300);  // overflow: beyond every range
}

TEST(CellNumbers, ADisplayOfTheHeldNumberIsToldApart) {
  // "4.53E+04" and "4.52E+04" both lie 50 from 45250, exactly half a unit, so both count as
  // rounded. "9.9E+01" has a half unit of 0.5 and 100 is 1 away, so it shows another number.
  const struct {
    const char* cell;
    std::int64_t held;
    DisplayOf display;
  } cases[] = {
      {"1E+04", 10280, DisplayOf::kRounded},     {"4.83E+04", 48251, DisplayOf::kRounded},
      {"4.82E+04", 48251, DisplayOf::kOther},    {"1.03E+04", 10280, DisplayOf::kRounded},
      {"1E+04", 15001, DisplayOf::kOther},       {"-1E+00", -1, DisplayOf::kExact},
      {"4.53E+04", 45250, DisplayOf::kRounded},  {"4.52E+04", 45250, DisplayOf::kRounded},
      {"-3.3E+04", -32768, DisplayOf::kRounded}, {"9.9E+01", 100, DisplayOf::kOther},
      {"1.000", 1000, DisplayOf::kExact},        {"1000.00", 1000, DisplayOf::kExact},
      {"12.5", 12, DisplayOf::kOther},           {"0E+00", 0, DisplayOf::kExact},
      {"1e999", 32767, DisplayOf::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(DisplayOfHeld(ReadCellNumber(c.cell), c.held), c.display);
  }
}

}  // namespace
}  // namespace murvo::tool

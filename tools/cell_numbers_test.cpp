#include "tools/cell_numbers.hpp"

#include <gtest/gtest.h>

namespace murvo::tool {
namespace {

TEST(CellNumbers, DecimalsAsValueEntryTakesThem) {
  struct Case {
    std::string_view text;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"12", 12},  {" 1000", 1000}, {"254.5 ", 254.5}, {"+7", 7},   {"-1", -1},
      {".5", 0.5}, {"1e3", 1000},   {"", {}},          {"12a", {}}, {"inf", {}},
      {"nan", {}}, {"0x10", {}},    {"- 1", {}},       {"1,5", {}}, {"1e999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.number) << c.text;
}

TEST(CellNumbers, WholeNumbersWithinTheirBounds) {
  EXPECT_EQ(ParseWhole(" -2147483648", INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(ParseWhole("2147483648", INT32_MIN, INT32_MAX), std::nullopt);
  EXPECT_EQ(ParseWhole("255", 0, 255), 255);
  EXPECT_EQ(ParseWhole("256", 0, 255), std::nullopt);
  EXPECT_EQ(ParseWhole("1.0", 0, 255), std::nullopt);
  EXPECT_EQ(ParseWhole("", 0, 255), std::nullopt);
}

}  // namespace
}  // namespace murvo::tool

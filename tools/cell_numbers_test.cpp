/*
 * Pins ParseWhole at its edges: both bounds are inclusive, one above the highest is refused, and
 * text that is empty or not whole gives nothing.
 */
#include "tools/cell_numbers.hpp"

#include <gtest/gtest.h>

namespace murvo::tool {
namespace {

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

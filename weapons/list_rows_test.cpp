#include "weapons/list_rows.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace murvo {
namespace {

std::vector<int> Rows(int top, int count) {
  std::vector<int> shown;
  for (int row = 1; row <= kListRows; ++row) shown.push_back(EntryInRow(row, top, count));
  return shown;
}

std::vector<int> Span(int first, int last) {
  std::vector<int> entries;
  for (int entry = first; entry <= last; ++entry) entries.push_back(entry);
  return entries;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ListRowsTest, WrapTopBringsEitherEndBack) {
  EXPECT_EQ(WrapTop(-1, 40), 39);
  EXPECT_EQ(WrapTop(40, 40), 0);
  EXPECT_EQ(WrapTop(17, 40), 17);
  // An offset left by a longer table of an earlier visit.
  EXPECT_EQ(WrapTop(30, 25), 5);
  // No entries: nothing to bring it into.
  EXPECT_EQ(WrapTop(7, 0), 7);
}

TEST(ListRowsTest, RowsAreACircularView) {
  EXPECT_EQ(Rows(0, 40), Span(1, 20));
  EXPECT_EQ(Rows(30, 40), Join(Span(31, 40), Span(1, 10)));
  EXPECT_EQ(Rows(39, 40), Join({40}, Span(1, 19)));
  EXPECT_EQ(Rows(24, 25), Join({25}, Span(1, 19)));
  const std::vector<int> nineteen = Rows(0, 19);
  EXPECT_EQ(nineteen.front(), 1);
  EXPECT_EQ(nineteen.back(), 1);
}

TEST(ListRowsTest, ShortTablesRepeatInsteadOfRunningOut) {
  EXPECT_EQ(Rows(0, 3),
            (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}));
  EXPECT_EQ(Rows(0, 1), std::vector<int>(20, 1));
  // Scrolled so far that one subtraction would not be enough.
  EXPECT_EQ(Rows(9, 10), Join(Join({10}, Span(1, 10)), Span(1, 9)));
}

}  // namespace
}  // namespace murvo

/*
 * Drives a new ScreenModel in each test and reads back cells, cursor and counters to pin down how
 * text is placed. Two parameterised tables cover the fit rule of PrintLine and the cursor moves of
 * control bytes; the plain tests cover scrolling, clearing, range checks, beeps and teletype
 * output. Rows and columns count from 1, and column 81 stands for a full row whose wrap is still
 * to come.
 */
#include "console/screen_model.hpp"

#include <gtest/gtest.h>

#include "console/test_devices.hpp"

namespace murvo {
namespace {

using testing::RowText;

struct PlacementCase {
  const char* name;
  ScreenPos start;
  std::string text;
  ScreenPos text_start;  // where the first byte must land
  ScreenPos cursor_after;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

class PrintLinePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PrintLinePlacement, Lands) {
  const PlacementCase& c = GetParam();
  ScreenModel screen;
  ASSERT_TRUE(screen.MoveCursor(c.start.row, c.start.column));
  screen.PrintLine(c.text);
  EXPECT_EQ(screen.cursor(), c.cursor_after);
  // An empty text has no first byte to look for, so its text_start in the table is not checked.
  if (!c.text.empty()) {
    EXPECT_EQ(screen.At(c.text_start.row, c.text_start.column).byte, ByteAt(c.text, 0));
  }
}

// From column 65 a row has 80 - 65 + 1 = 16 cells left: 16 bytes stay, 17 move whole to the next
// row. From column 19 the limit is 62. A text that starts in column 1 gains nothing by moving, so
// 81 bytes fill row 5, put one byte on row 6 and end on row 7. The names become parts of test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FitRule, PrintLinePlacement,
    ::testing::Values(
        PlacementCase{"sixteen_at_65_fit", {5, 65}, std::string(16, 'a'), {5, 65}, {6, 1}},
        PlacementCase{"seventeen_at_65_move_down", {5, 65}, std::string(17, 'b'), {6, 1}, {7, 1}},
        PlacementCase{"sixty_two_at_19_fit", {3, 19}, std::string(62, 'c'), {3, 19}, {4, 1}},
        PlacementCase{"sixty_three_at_19_move", {3, 19}, std::string(63, 'd'), {4, 1}, {5, 1}},
        PlacementCase{"eighty_from_column_1", {5, 1}, std::string(80, 'e'), {5, 1}, {6, 1}},
        PlacementCase{"long_from_column_1_wraps", {5, 1}, std::string(81, 'f'), {5, 1}, {7, 1}},
        PlacementCase{"empty_is_newline", {5, 40}, "", {5, 40}, {6, 1}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The 80th byte leaves the cursor at column 81, and the newline then takes it to row 6. Wrapping
// as soon as the row was full would make the newline skip on to row 7.
TEST(ScreenModel, EightyCharactersLeaveTheNextRowUntouched) {
  ScreenModel screen;
  screen.MoveCursor(6, 1);
  screen.Write("keep");
  screen.MoveCursor(5, 1);
  screen.PrintLine(std::string(80, 'x'));
  EXPECT_EQ(RowText(screen, 6), "keep");
  EXPECT_EQ(screen.cursor(), (ScreenPos{6, 1}));
}

TEST(ScreenModel, PrintLineOnRow24ScrollsRowsOneTo24AndKeepsRow25) {
  ScreenModel screen;
  screen.MoveCursor(1, 1);
  screen.PrintLine("first");
  screen.MoveCursor(2, 1);
  screen.PrintLine("second");
  screen.MoveCursor(25, 1);
  screen.Write("status");
  screen.MoveCursor(24, 1);
  // The newline after this text moves rows 2..24 up by one: "first" is lost, "second" goes from
  // row 2 to 1 and "bottom" from 24 to 23.
  screen.PrintLine("bottom");
  EXPECT_EQ(RowText(screen, 1), "second");
  EXPECT_EQ(RowText(screen, 23), "bottom");
  EXPECT_EQ(RowText(screen, 24), "");
  EXPECT_EQ(RowText(screen, 25), "status");
  EXPECT_EQ(screen.cursor(), (ScreenPos{24, 1}));
  EXPECT_EQ(screen.scroll_count(), 1u);
}

TEST(ScreenModel, NewlineOnRow25ScrollsTheAreaAboveAndStaysOff25) {
  ScreenModel screen;
  screen.MoveCursor(25, 1);
  screen.PrintLine("on 25");
  EXPECT_EQ(RowText(screen, 25), "on 25");
  EXPECT_EQ(screen.cursor(), (ScreenPos{24, 1}));
}

TEST(ScreenModel, NulShowsAsItsGlyphAndByte13StartsANewRow) {
  ScreenModel screen;
  screen.MoveCursor(3, 1);
  // The length is passed because the text holds a NUL, where a plain C string would end.
  screen.PrintLine(ByteString("a\0b\rc", 5));
  EXPECT_EQ(screen.At(3, 2).byte, 0);
  EXPECT_EQ(screen.At(3, 3).byte, 'b');
  EXPECT_EQ(RowText(screen, 4), "c");
}

TEST(ScreenModel, ClearBlanksRow25Too) {
  ScreenModel screen;
  screen.MoveCursor(25, 80);
  screen.Write("z");
  screen.Clear();
  EXPECT_EQ(screen.At(25, 80), Cell{});
  EXPECT_EQ(screen.cursor(), (ScreenPos{1, 1}));
}

TEST(ScreenModel, MoveCursorRefusesPositionsOffTheScreen) {
  ScreenModel screen;
  // Column 81 is refused here although SetCursor accepts it.
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    EXPECT_FALSE(screen.MoveCursor(row, column)) << row << "," << column;
  }
  EXPECT_TRUE(screen.MoveCursor(25, 80));
}

TEST(ScreenModel, ColumnEightyOneWrapsBeforeTheNextGlyph) {
  ScreenModel screen;
  screen.MoveCursor(2, 80);
  // 'a' fills column 80 and leaves the cursor at 81; the wrap happens only when 'b' needs a cell.
  screen.Write("ab");
  EXPECT_EQ(screen.At(2, 80).byte, 'a');
  EXPECT_EQ(screen.At(3, 1).byte, 'b');
}

struct ControlCase {
  const char* name;
  ScreenPos start;
  std::uint8_t byte;
  ScreenPos after;
};
void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.name;
}

class ControlBytes : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlBytes, Moves) {
  const ControlCase& c = GetParam();
  ScreenModel screen;
  screen.SetCursor(c.start);
  screen.WriteByte(c.byte);
  EXPECT_EQ(screen.cursor(), c.after);
}

// Tab stops lie 8 columns apart (1, 9, 17), so a tab from column 8 advances one cell and one from
// column 9 a full eight. Left and right wrap between rows but stop at the two ends of rows 1..24,
// and none of the four arrow bytes leaves row 25.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlBytes,
    ::testing::Values(
        ControlCase{"tab_from_1", {4, 1}, 9, {4, 9}}, ControlCase{"tab_from_8", {4, 8}, 9, {4, 9}},
        ControlCase{"tab_from_9_writes_at_least_one", {4, 9}, 9, {4, 17}},
        ControlCase{"lf", {4, 30}, 10, {5, 1}}, ControlCase{"cr", {4, 30}, 13, {5, 1}},
        ControlCase{"home", {7, 30}, 11, {1, 1}}, ControlCase{"right", {4, 30}, 28, {4, 31}},
        ControlCase{"right_wraps", {4, 80}, 28, {5, 1}},
        ControlCase{"right_stops_on_24", {24, 80}, 28, {24, 80}},
        ControlCase{"right_stops_on_25", {25, 80}, 28, {25, 80}},
        ControlCase{"left", {4, 30}, 29, {4, 29}}, ControlCase{"left_wraps", {4, 1}, 29, {3, 80}},
        ControlCase{"left_stops_on_1", {1, 1}, 29, {1, 1}},
        ControlCase{"left_stops_on_25", {25, 1}, 29, {25, 1}},
        ControlCase{"up", {4, 30}, 30, {3, 30}}, ControlCase{"up_stops_on_1", {1, 30}, 30, {1, 30}},
        ControlCase{"up_stops_on_25", {25, 30}, 30, {25, 30}},
        ControlCase{"down", {4, 30}, 31, {5, 30}},
        ControlCase{"down_stops_on_24", {24, 30}, 31, {24, 30}},
        ControlCase{"down_stops_on_25", {25, 30}, 31, {25, 30}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(ScreenModel, TabWritesBlanksAndFormFeedClears) {
  ScreenModel screen;
  screen.MoveCursor(2, 1);
  screen.Write("xxxxxxxxxx");
  screen.MoveCursor(2, 3);
  // From column 3 the tab blanks columns 3..8, so only the x's in columns 1, 2, 9 and 10 remain.
  screen.WriteByte(9);
  EXPECT_EQ(RowText(screen, 2), "xx      xx");
  screen.WriteByte(12);
  EXPECT_EQ(RowText(screen, 2), "");
  EXPECT_EQ(screen.cursor(), (ScreenPos{1, 1}));
}

TEST(ScreenModel, BellIsCountedNotDrawnAndEscIsAGlyph) {
  ScreenModel screen;
  // The bell takes up no cell, so Esc lands in column 1 and byte 8 in column 2, drawn instead of
  // moving back.
  screen.Write("\a\x1b\b");
  EXPECT_EQ(screen.TakeBeeps(), 1);
  EXPECT_EQ(screen.TakeBeeps(), 0);
  EXPECT_EQ(screen.At(1, 1).byte, 27);
  EXPECT_EQ(screen.At(1, 2).byte, 8);
}

// Unlike Newline, which leaves row 25 alone, this line feed moves all 25 rows, so "top" leaves row
// 1 and the report starts on an emptied last row.
TEST(ScreenModel, TeletypeLineFeedOnRow25ScrollsTheWholeScreen) {
  ScreenModel screen;
  screen.MoveCursor(1, 1);
  screen.Write("top");
  screen.MoveCursor(25, 5);
  for (char c : std::string_view("\r\nreport")) screen.WriteTeletype(static_cast<std::uint8_t>(c));
  EXPECT_EQ(RowText(screen, 25), "report");
  EXPECT_EQ(RowText(screen, 1), "");
}

}  // namespace
}  // namespace murvo

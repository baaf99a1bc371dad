/*
 * Runs the prompt functions on scripted keys and checks the value returned, the cells left on the
 * screen and the cursor at each wait. Rig joins ScriptedKeys and WaitRecordingDisplay to a real
 * Console. A test places the cursor, queues all its keys, makes one blocking prompt call and then
 * inspects the console and the display.
 */
#include "console/prompts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/test_devices.hpp"
#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using testing::RecordingDisplay;
using testing::RowText;
using testing::ScriptedKeys;

// What the screen showed each time the prompt waited for a key.
class WaitRecordingDisplay : public RecordingDisplay {
 public:
  using RecordingDisplay::RecordingDisplay;
  struct Wait {
    CursorShape shape;
    ScreenPos cursor;
  };
  void Present(const ScreenModel& screen, CursorShape cursor) override {
    // Takes the position from the screen model unclamped, so a cursor waiting past the last column
    // is recorded as column 81.
    waits.push_back({cursor, screen.cursor()});
    RecordingDisplay::Present(screen, cursor);
  }
  std::vector<Wait> waits;
};

// The console is built from the other two members, so it must stay declared after them. Passing
// false for keyboard or screen makes that side behave as redirected.
struct Rig {
  explicit Rig(bool keyboard = true, bool screen = true)
      : keys(keyboard), display(screen), console(keys, display) {}
  // Fills rows with a mark, so that a test can see which cells a prompt touched.
  void Fill(int first_row, int last_row, char mark = '#') {
    for (int row = first_row; row <= last_row; ++row) {
      console.MoveCursor(row, 1);
      // Eighty marks fill the row exactly and leave the cursor in column 81 without wrapping, so
      // even row 25 can be filled without a scroll. The cursor stays there, so tests move it
      // afterwards.
      console.Write(std::string(80, mark));
    }
  }
  ScriptedKeys keys;
  WaitRecordingDisplay display;
  Console console;
};

const std::string kMarks(80, '#');

TEST(PromptInteger, RedoFromStartBelowABadAnswer) {
  Rig rig;
  rig.Fill(1, 25);
  rig.console.MoveCursor(10, 3);
  rig.keys.TypeText("abc\r5\r");
  EXPECT_EQ(PromptInteger(rig.console, "N? "), 5);
  // Two marks, the three bytes of the prompt and "abc" make eight columns; the marks from column 9
  // on must survive.
  EXPECT_EQ(RowText(rig.console.screen(), 10), "##N? abc" + kMarks.substr(8));
  EXPECT_EQ(RowText(rig.console.screen(), 11), kMarks) << "row 11 as it was";
  EXPECT_EQ(RowText(rig.console.screen(), 12), "Redo from start" + kMarks.substr(15));
  EXPECT_EQ(RowText(rig.console.screen(), 13), "N? 5" + kMarks.substr(4));
  EXPECT_EQ(rig.console.cursor(), (ScreenPos{14, 1}));
  EXPECT_EQ(rig.console.cursor_shape(), CursorShape::kHidden);
}

TEST(PromptInteger, MessageAboveRedoFromStart) {
  struct Case {
    const char* answer;
    const char* message;
  };
  for (const Case c :
       {Case{"40000", "Overflow"}, Case{"-40000", "Overflow"}, Case{"1.5%", "Type mismatch"}}) {
    Rig rig;
    rig.console.MoveCursor(10, 3);
    // The first Enter sends the bad answer; the second is an empty answer, which reads as 0 and
    // ends the prompt.
    rig.keys.TypeText(c.answer).TypeText("\r\r");
    EXPECT_EQ(PromptInteger(rig.console, "N? "), 0);
    // Row 11 is the row skipped after an answer. The message takes row 12 and pushes "Redo from
    // start" and the new prompt down to rows 13 and 14.
    EXPECT_EQ(RowText(rig.console.screen(), 11), "");
    EXPECT_EQ(RowText(rig.console.screen(), 12), c.message);
    EXPECT_EQ(RowText(rig.console.screen(), 13), "Redo from start");
    EXPECT_EQ(RowText(rig.console.screen(), 14), "N?");
    EXPECT_EQ(rig.console.cursor(), (ScreenPos{15, 1}));
  }
}

TEST(PromptInteger, RedoOnRow23ScrollsTwice) {
  Rig rig;
  rig.Fill(1, 25);
  rig.console.MoveCursor(23, 1);
  rig.keys.TypeText("x\r7\r");
  EXPECT_EQ(PromptInteger(rig.console, "? "), 7);
  // Two scrolls before the prompt comes again on row 24, one more for the second answer.
  EXPECT_EQ(rig.console.screen().scroll_count(), 3u);
  // Three scrolls take the first prompt from row 23 to 20 and the skipped row from 24 to 21. "Redo
  // from start" was written on row 24 after the first scroll, so only two more lift it, to row 22.
  EXPECT_EQ(RowText(rig.console.screen(), 20), "? x" + kMarks.substr(3));
  EXPECT_EQ(RowText(rig.console.screen(), 21), kMarks) << "the row below the answer as it was";
  EXPECT_EQ(RowText(rig.console.screen(), 22), "Redo from start");
  EXPECT_EQ(RowText(rig.console.screen(), 23), "? 7");
  EXPECT_EQ(RowText(rig.console.screen(), 24), "");
  EXPECT_EQ(RowText(rig.console.screen(), 25), kMarks) << "row 25 never scrolls";
  EXPECT_EQ(rig.console.cursor(), (ScreenPos{24, 1}));
}

TEST(PromptInteger, EnterAloneGivesZeroAndLeavesThePromptAlone) {
  Rig rig;
  rig.console.MoveCursor(10, 3);
  rig.keys.TypeText("\r");
  EXPECT_EQ(PromptInteger(rig.console, "Amount: "), 0);
  // The two leading blanks are columns 1 and 2, left of where the prompt began. The comparison has
  // no trailing blank, although the prompt ends in one.
  EXPECT_EQ(RowText(rig.console.screen(), 10), "  Amount:");
  EXPECT_EQ(rig.console.cursor(), (ScreenPos{11, 1}));
}

TEST(PromptNumber, ReadsDoublesAndAsksAgainForAWord) {
  Rig rig;
  rig.keys.TypeText("word\r1D3\r");
  // D marks the exponent here: 1D3 is 1 times 10 to the power 3.
  EXPECT_EQ(PromptNumber(rig.console, "V: "), 1000.0);
  EXPECT_EQ(RowText(rig.console.screen(), 3), "Redo from start");
}

TEST(PromptText, KeepsQuotedCommasAndAsksAgainForTwoTexts) {
  Rig rig;
  // The bare comma makes two texts, which is refused. Inside quotes the comma and the inner blanks
  // are kept, while the blanks outside the quotes are dropped.
  rig.keys.TypeText("one, two\r  \" a, b \"  \r");
  EXPECT_EQ(PromptText(rig.console, "Filename: "), " a, b ");
  EXPECT_EQ(RowText(rig.console.screen(), 3), "Redo from start");
}

TEST(Prompt, WritesThePromptWithoutTheFitRule) {
  Rig rig;
  rig.console.MoveCursor(10, 75);
  rig.keys.TypeText("ab\r");
  // From column 75 six cells are left. The prompt is seven bytes long, so PrintLine's rule would
  // have moved it to the next row; written directly, its six glyphs end in column 80 and the
  // answer wraps to row 11.
  EXPECT_EQ(PromptText(rig.console, "Name\x07: "), "ab");  // byte 7 acts, as in PrintLine
  EXPECT_EQ(RowText(rig.console.screen(), 10), std::string(74, ' ') + "Name:");
  EXPECT_EQ(RowText(rig.console.screen(), 11), "ab");
  EXPECT_EQ(rig.display.beeps(), 1);
}

TEST(Prompt, EchoShowsControlBytesAsGlyphs) {
  Rig rig;
  // The length 1 keeps just the "a", and the length 3 keeps the zero byte, which would otherwise
  // end the literal.
  rig.keys.TypeText(std::string("a\x0d", 1) + std::string("\x1c\x01\x00", 3) + "\r");
  EXPECT_EQ(PromptText(rig.console, ">"), std::string("a\x1c\x01\x00", 4));
  // Byte 28 would move the cursor if the screen acted on it; in the echo it must occupy a cell
  // like the others.
  EXPECT_EQ(rig.console.screen().RowBytes(1).substr(0, 5), std::string(">a\x1c\x01\x00", 5));
}

TEST(Prompt, CursorFollowsTheEditPositionWithTheModesShape) {
  Rig rig;
  rig.console.MoveCursor(10, 3);
  rig.keys.TypeText("ab").Type(ExtendedKey(scan::kHome)).Type(ExtendedKey(scan::kIns));
  rig.keys.TypeText("X\r");
  EXPECT_EQ(PromptText(rig.console, "> "), "Xab");
  using W = WaitRecordingDisplay::Wait;
  // The prompt fills columns 3 and 4, so the first wait is at column 5. One wait follows each of
  // a, b, Home, Ins and X; Enter ends the edit without another.
  const std::vector<W> expected = {
      {CursorShape::kUnderline, {10, 5}}, {CursorShape::kUnderline, {10, 6}},
      {CursorShape::kUnderline, {10, 7}}, {CursorShape::kUnderline, {10, 5}},
      {CursorShape::kHalfBlock, {10, 5}}, {CursorShape::kHalfBlock, {10, 6}}};
  ASSERT_EQ(rig.display.waits.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rig.display.waits[i].shape, expected[i].shape) << "wait " << i;
    EXPECT_EQ(rig.display.waits[i].cursor, expected[i].cursor) << "wait " << i;
  }
  EXPECT_EQ(rig.console.cursor_shape(), CursorShape::kHidden);
}

TEST(Prompt, ShorterLineBlanksOnlyTheCellsItLeft) {
  Rig rig;
  rig.Fill(10, 10);
  rig.console.MoveCursor(10, 3);
  rig.keys.TypeText("abcdef").Type(ExtendedKey(scan::kHome));
  rig.keys.Type(ExtendedKey(scan::kRight)).Type(ExtendedKey(scan::kRight));
  rig.keys.Type(ExtendedKey(scan::kCtrlEnd)).TypeText("\r");
  EXPECT_EQ(PromptText(rig.console, "> "), "ab");
  // "abcdef" filled columns 5 to 10. Cutting the line after "ab" blanks columns 7 to 10, and the
  // marks from column 11 on stay.
  EXPECT_EQ(RowText(rig.console.screen(), 10), "##> ab    " + kMarks.substr(10));
}

TEST(Prompt, AnswerEndingInColumn80IsFollowedByOneNewline) {
  Rig rig;
  rig.Fill(11, 11);
  rig.console.MoveCursor(1, 1);
  rig.keys.TypeText(std::string(78, 'a') + "\r");
  EXPECT_EQ(PromptText(rig.console, "> "), std::string(78, 'a'));
  EXPECT_EQ(RowText(rig.console.screen(), 1), "> " + std::string(78, 'a'));
  EXPECT_EQ(RowText(rig.console.screen(), 11), kMarks);
  // The two-column prompt and 78 characters end in column 80, where the wrap is still pending.
  // Enter must give row 2, not wrap first and then land on row 3.
  EXPECT_EQ(rig.console.cursor(), (ScreenPos{2, 1}));
  EXPECT_EQ(rig.display.waits.back().cursor, (ScreenPos{1, 81}));
}

TEST(Prompt, LongLineWrapsScrollsAndShrinksBack) {
  Rig rig;
  rig.console.MoveCursor(24, 1);
  // One wait comes before the first key, so wait 100 follows the hundredth character and wait 101
  // follows the Left key.
  rig.keys.TypeText(std::string(100, 'a')).Type(ExtendedKey(scan::kLeft));
  rig.keys.TypeText("\x1bok\r");
  EXPECT_EQ(PromptText(rig.console, "Name: "), "ok");
  // Typing the 75th character scrolled the prompt up to row 23.
  EXPECT_EQ(rig.console.screen().scroll_count(), 1u);
  EXPECT_EQ(RowText(rig.console.screen(), 23), "Name: ok");
  EXPECT_EQ(RowText(rig.console.screen(), 24), "") << "Esc blanked the wrapped part";
  EXPECT_EQ(rig.console.cursor(), (ScreenPos{24, 1}));
  // Left of the end, at character 99: the cursor sat on row 24 in column 99 + 6 - 80.
  EXPECT_EQ(rig.display.waits[101].cursor, (ScreenPos{24, 26}));
}

TEST(Prompt, EnterOnAWrappedLineGoesOnFromTheCursorsRow) {
  Rig rig;
  rig.console.MoveCursor(5, 1);
  rig.keys.TypeText(std::string(90, 'b')).Type(ExtendedKey(scan::kHome)).TypeText("\r");
  EXPECT_EQ(PromptText(rig.console, ""), std::string(90, 'b'));
  // The text covers row 5 and ten columns of row 6. Home brought the cursor back to row 5, so
  // Enter goes to row 6, onto the wrapped part, and not below it.
  EXPECT_EQ(rig.console.cursor(), (ScreenPos{6, 1}));
}

TEST(Prompt, The256thCharacterBeeps) {
  Rig rig;
  rig.keys.TypeText(std::string(256, 'z') + "\r");
  // The line holds at most 255 characters; the extra one is dropped with a beep, and Enter still
  // accepts the rest.
  EXPECT_EQ(PromptText(rig.console, ""), std::string(255, 'z'));
  EXPECT_EQ(rig.display.beeps(), 1);
}

TEST(Prompt, BreakLeavesTheCursorAfterTheTypedText) {
  for (bool ctrl_break : {false, true}) {
    Rig rig;
    rig.console.MoveCursor(10, 3);
    rig.keys.TypeText("abc").Type(ExtendedKey(scan::kHome));
    if (ctrl_break) {
      rig.keys.Break();
    } else {
      rig.keys.TypeText("\x03");
    }
    EXPECT_THROW(PromptInteger(rig.console, "N? "), BreakStop);
    // "N? " takes columns 3 to 5 and "abc" 6 to 8. Home had moved the cursor to column 6, so
    // column 9 shows that the break put it behind the text first.
    EXPECT_EQ(rig.console.cursor(), (ScreenPos{10, 9}));
    EXPECT_EQ(rig.console.cursor_shape(), CursorShape::kHidden);
  }
}

TEST(Prompt, RedirectedInputTakesBytesAsKeys) {
  Rig rig(/*keyboard=*/false, /*screen=*/false);
  rig.keys.TypeText("x\r\n1\n2\r");
  // The line feeds count for nothing: the one after the first Enter starts no answer, and the one
  // between 1 and 2 does not split 12.
  EXPECT_EQ(PromptInteger(rig.console, "N? "), 12);
  EXPECT_EQ(rig.display.stream(), "N? x\r\n\r\nRedo from start\r\nN? 12\r\n");
}

TEST(Prompt, EndOfRedirectedInputIsFailure62) {
  Rig rig(/*keyboard=*/false);
  // There is no Enter after the digits, so the input ends in mid-line and "12" is not taken as an
  // answer.
  rig.keys.TypeText("12");
  EXPECT_TRUE(
      testing::StopsWith([&] { PromptInteger(rig.console, "N? "); }, failure::kInputPastEndOfFile));
  EXPECT_EQ(rig.console.cursor_shape(), CursorShape::kHidden);
}

}  // namespace
}  // namespace murvo

/*
 * Checks the line editor key by key, as pure state without a console. A case holds a script of
 * setup keys, one key under test and the state expected after it. Expand turns scripts into Key
 * entries, and a single test body feeds them to a fresh LineEditor, then compares the returned
 * action, the line, the position and the insert mode. Three tables supply the cases: keys that
 * edit, keys that leave the line alone, and behaviour at the length limit.
 */
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murvo {
namespace {

// A script of keys: extended keys as themselves, a text as one key per byte, and an empty
// string for Ctrl-Break.
const KeyString kHome = ExtendedKey(scan::kHome);
// Like the other extended keys here this is two bytes, NUL and the scan code, here 79, so Expand
// passes it on as one key.
const KeyString kEnd = ExtendedKey(scan::kEnd);
const KeyString kLeft = ExtendedKey(scan::kLeft);
const KeyString kRight = ExtendedKey(scan::kRight);
const KeyString kDel = ExtendedKey(scan::kDel);
const KeyString kIns = ExtendedKey(scan::kIns);
const KeyString kCtrlLeft = ExtendedKey(scan::kCtrlLeft);
const KeyString kCtrlRight = ExtendedKey(scan::kCtrlRight);
const KeyString kCtrlEnd = ExtendedKey(scan::kCtrlEnd);
const KeyString kCtrlBreak;
// Backspace, Tab and Esc are one-byte character keys with codes 8, 9 and 27, so Expand treats them
// like a text of length one.
const KeyString kBackspace = "\x08";
const KeyString kTab = "\t";
const KeyString kEsc = "\x1b";

// Keeps the order of the script: {"ab", kLeft} gives three keys, 'a', 'b' and Left.
std::vector<Key> Expand(const std::vector<KeyString>& script) {
  std::vector<Key> keys;
  for (const KeyString& item : script) {
    // Needs its own branch, because the byte loop below would yield no key at all for an empty
    // item.
    if (item.empty()) {
      keys.push_back(Key{{}, true});
    } else if (IsExtendedKey(item)) {
      // Has to stay whole; split into bytes, it would reach the editor as two typed characters.
      keys.push_back(Key{item});
    } else {
      for (char c : item) keys.push_back(Key{KeyString(1, c)});
    }
  }
  return keys;
}

// For example, setup {"abc", kHome, kIns} and key "X" expect the line "Xabc", position 1 and
// insert mode on. In a setup kIns has to follow the cursor keys, since Left, Right, Home and End
// switch insert mode off.
struct EditCase {
  // Shown in failure messages through PrintTo. The suites pass no name generator, so googletest
  // numbers the cases, and a name may start with a digit.
  const char* name;
  std::vector<KeyString> setup;  // keys before the one under test
  // Must expand to exactly one key; the test body asserts this.
  KeyString key;
  std::string line;
  // Counts the characters left of the edit position, so after typing "abc" it is 3.
  std::size_t position;
  bool insert;
  EditAction action;
};

// Found by googletest through argument-dependent lookup; without it a failing case would be
// printed as a dump of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class LineEditorKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorKeys, ChangeLinePositionAndMode) {
  const EditCase& c = GetParam();
  LineEditor editor;
  // The actions returned during setup are ignored, so a setup key that beeps does not fail the
  // case by itself.
  for (const Key& key : Expand(c.setup)) editor.OnKey(key);
  const std::vector<Key> keys = Expand({c.key});
  // Stops the case before keys[0] is read from an empty vector, and catches a longer key text, of
  // which just the first byte would be tried.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(editor.OnKey(keys[0]), c.action);
  EXPECT_EQ(editor.line(), c.line);
  EXPECT_EQ(editor.position(), c.position);
  EXPECT_EQ(editor.insert_mode(), c.insert);
}

constexpr auto kRedraw = EditAction::kRedraw;
constexpr auto kBeep = EditAction::kBeep;
constexpr auto kNone = EditAction::kNone;

// Some cases need tracing. WordLeftOverBlanks types nine characters, goes left to 6, passes "cd"
// and lands on 4. TabOverwrites starts at 1 and blanks seven characters up to position 8, so "ij"
// survives. A hex escape in a C++ literal takes in as many hex digits as follow it: "\x82t" works
// because t is not one, while a letter from a to f in its place would be swallowed.
INSTANTIATE_TEST_SUITE_P(
    Editing, LineEditorKeys,
    ::testing::Values(
        EditCase{"TypeAppends", {"ab"}, "c", "abc", 3, false, kRedraw},
        EditCase{"OverwriteReplaces", {"abc", kHome}, "X", "Xbc", 1, false, kRedraw},
        EditCase{"InsertInserts", {"abc", kHome, kIns}, "X", "Xabc", 1, true, kRedraw},
        EditCase{"CtrlRTogglesInsert", {"abc", kLeft}, "\x12", "abc", 2, true, kRedraw},
        EditCase{"InsToggleBack", {kIns}, kIns, "", 0, false, kRedraw},
        EditCase{"ControlBytesAreCharacters", {"a"}, "\x01", "a\x01", 2, false, kRedraw},
        EditCase{"HighBytesAreCharacters", {}, "\xff", "\xff", 1, false, kRedraw},
        EditCase{"BackspaceRemovesLeft", {"abc", kLeft}, kBackspace, "ac", 1, false, kRedraw},
        EditCase{"BackspaceAtStartRemovesAt", {"abc", kHome}, kBackspace, "bc", 0, false, kRedraw},
        EditCase{"BackspaceOnEmptyLine", {}, kBackspace, "", 0, false, kRedraw},
        EditCase{"BackspaceKeepsInsert", {"abc", kIns}, kBackspace, "ab", 2, true, kRedraw},
        EditCase{"DelRemovesAt", {"abc", kHome, kIns}, kDel, "bc", 0, true, kRedraw},
        EditCase{"DelAtEndDoesNothing", {"abc"}, kDel, "abc", 3, false, kRedraw},
        EditCase{"LeftMovesAndEndsInsert", {"abc", kIns}, kLeft, "abc", 2, false, kRedraw},
        EditCase{"LeftAtStartStays", {"abc", kHome}, kLeft, "abc", 0, false, kRedraw},
        EditCase{"RightMoves", {"abc", kHome}, kRight, "abc", 1, false, kRedraw},
        EditCase{"RightAtEndAddsBlank", {"abc", kIns}, kRight, "abc ", 4, false, kRedraw},
        EditCase{"HomeEndsInsert", {"abc", kIns}, kHome, "abc", 0, false, kRedraw},
        EditCase{"CtrlKIsHome", {"abc"}, "\x0b", "abc", 0, false, kRedraw},
        EditCase{"EndEndsInsert", {"abc", kHome, kIns}, kEnd, "abc", 3, false, kRedraw},
        EditCase{"CtrlNIsEnd", {"abc", kHome}, "\x0e", "abc", 3, false, kRedraw},
        EditCase{"WordLeftFromEnd", {"ab  cd ef"}, kCtrlLeft, "ab  cd ef", 7, false, kRedraw},
        EditCase{"WordLeftOverBlanks",
                 {"ab  cd ef", kLeft, kLeft, kLeft},
                 "\x02",
                 "ab  cd ef",
                 4,
                 false,
                 kRedraw},
        EditCase{"WordLeftToStart", {"ab!!", kIns}, kCtrlLeft, "ab!!", 0, false, kRedraw},
        EditCase{"WordRightSkipsSigns", {"x=1+yy", kHome}, kCtrlRight, "x=1+yy", 2, false, kRedraw},
        EditCase{"WordRightFromInside",
                 {"x=1+yy", kHome, kRight, kRight},
                 "\x06",
                 "x=1+yy",
                 4,
                 false,
                 kRedraw},
        EditCase{"WordRightToEnd", {"ab Cd", kLeft}, kCtrlRight, "ab Cd", 5, false, kRedraw},
        EditCase{"WordsAreLettersAndDigitsOnly",
                 {"\x82t\x82", kHome},
                 kCtrlRight,
                 "\x82t\x82",
                 1,
                 false,
                 kRedraw},
        EditCase{"CtrlEndRemovesToEnd",
                 {"abcdef", kHome, kRight, kRight, kIns},
                 kCtrlEnd,
                 "ab",
                 2,
                 false,
                 kRedraw},
        EditCase{"CtrlEIsCtrlEnd", {"abcdef", kLeft}, "\x05", "abcde", 5, false, kRedraw},
        EditCase{"EscRemovesAll", {"abc", kLeft, kIns}, kEsc, "", 0, false, kRedraw},
        EditCase{"CtrlUIsEsc", {"abc"}, "\x15", "", 0, false, kRedraw},
        EditCase{"TabToMultipleOf8", {"ab"}, kTab, "ab      ", 8, false, kRedraw},
        EditCase{"TabAtMultipleOf8", {"abcdefgh"}, kTab, "abcdefgh        ", 16, false, kRedraw},
        EditCase{
            "TabOverwrites", {"abcdefghij", kHome, kRight}, kTab, "a       ij", 8, false, kRedraw},
        EditCase{"TabInserts", {"abc", kHome, kIns}, kTab, "        abc", 8, true, kRedraw},
        EditCase{"EnterEndsInsert", {"ab", kLeft, kIns}, "\r", "ab", 1, false, EditAction::kEnter},
        EditCase{"CtrlCBreaksAtEnd", {"abc", kHome}, "\x03", "abc", 3, false, EditAction::kBreak},
        EditCase{"CtrlBreakBreaksAtEnd",
                 {"abc", kLeft},
                 kCtrlBreak,
                 "abc",
                 3,
                 false,
                 EditAction::kBreak}));

// Keys that leave the line alone: some beep, some do nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Inert, LineEditorKeys,
    ::testing::Values(
        EditCase{"F1", {"ab", kLeft}, ExtendedKey(scan::kF1), "ab", 1, false, kNone},
        EditCase{"F10", {"ab"}, ExtendedKey(scan::kF10), "ab", 2, false, kNone},
        EditCase{"F12", {"ab"}, ExtendedKey(scan::kF12), "ab", 2, false, kNone},
        EditCase{"ShiftF1", {"ab"}, ExtendedKey(scan::kShiftF1), "ab", 2, false, kNone},
        EditCase{"CtrlJ", {"ab", kIns}, "\n", "ab", 2, true, kNone},
        EditCase{"Up", {"ab", kIns}, ExtendedKey(scan::kUp), "ab", 2, true, kBeep},
        EditCase{"Down", {"ab"}, ExtendedKey(scan::kDown), "ab", 2, false, kBeep},
        EditCase{"PgUp", {"ab"}, ExtendedKey(scan::kPgUp), "ab", 2, false, kBeep},
        EditCase{"PgDn", {"ab"}, ExtendedKey(scan::kPgDn), "ab", 2, false, kBeep},
        EditCase{"CtrlHome", {"ab"}, ExtendedKey(scan::kCtrlHome), "ab", 2, false, kBeep},
        EditCase{"AltQ", {"ab"}, ExtendedKey(16), "ab", 2, false, kBeep},
        EditCase{"AltL", {"ab"}, ExtendedKey(38), "ab", 2, false, kBeep},
        EditCase{"AltM", {"ab"}, ExtendedKey(50), "ab", 2, false, kBeep},
        EditCase{"CtrlG", {"ab"}, "\x07", "ab", 2, false, kBeep},
        EditCase{"CtrlL", {"ab"}, "\x0c", "ab", 2, false, kBeep}));

// Follows kMaxLength, but the table below also spells out 250 and 255, so a new limit means
// changing those numbers too.
const std::string kFull(LineEditor::kMaxLength, 'x');

// Typing over a character still works at 255, while inserting, appending and Right at the end are
// refused. In TabStopsAtTheLimit the next tab stop would be 256: five blanks fit after 250, the
// sixth beeps, and the line keeps the five.
INSTANTIATE_TEST_SUITE_P(
    Limit, LineEditorKeys,
    ::testing::Values(
        EditCase{"256thCharacterBeeps", {kFull}, "y", kFull, 255, false, kBeep},
        EditCase{"InsertIntoFullLineBeeps", {kFull, kHome, kIns}, "y", kFull, 0, true, kBeep},
        EditCase{
            "OverwriteInFullLine", {kFull, kHome}, "y", "y" + kFull.substr(1), 1, false, kRedraw},
        EditCase{"RightAtEndOfFullLineBeeps", {kFull}, kRight, kFull, 255, false, kBeep},
        EditCase{"TabStopsAtTheLimit",
                 {kFull.substr(0, 250)},
                 kTab,
                 kFull.substr(0, 250) + "     ",
                 255,
                 false,
                 kBeep}));

}  // namespace
}  // namespace murvo

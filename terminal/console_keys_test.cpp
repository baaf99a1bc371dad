/*
 * Runs single console key events, written by hand as plain numbers, through AppendConsoleKeys and
 * compares the keys that come out with an expected list. One table holds every case and one
 * parameterised test body reads it, so a new case needs only a new row. Since the events are plain
 * values, no console is opened and the checks run on any platform that builds the code.
 */
#include "terminal/console_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murvo {
namespace {

using namespace console_state;

// The table fills this by position, and the nested event too, so reordering or inserting a field
// in either struct shifts the values of the rows.
struct ConsoleKeyCase {
  // Ends up in the test's full name, so it must be unique in the table and made of letters and
  // digits only.
  const char* name;
  // The scan code in it has no effect on the result: the decoding goes by virtual key, character
  // and control state.
  ConsoleKeyEvent event;
  // In the order they are appended; empty means that the event must give no key at all.
  std::vector<KeyString> keys;
};

// For function keys the code is worked out from the set: Ctrl-F12 is F11's 133, plus 2 * 2 for the
// Ctrl set, plus 12 - 11, which gives 138.
KeyString Ext(std::uint8_t code) {
  return ExtendedKey(code);
}
// Takes a code page 437 byte, not a Unicode value: U+00E9 typed at the console is expected as
// 0x82.
KeyString Chr(std::uint8_t code) {
  return CharacterKey(code);
}

// What a Windows console reports for a key (down, repeat, VK, scan code, character, state)
// and the key strings the same keys give on the PC and on a Linux terminal.
const ConsoleKeyCase kConsoleKeyCases[] = {
    {"Letter", {true, 1, 'A', 0x1E, u'a', 0}, {Chr('a')}},
    {"ShiftedLetter", {true, 1, 'A', 0x1E, u'A', kShift}, {Chr('A')}},
    {"HeldKeyRepeats", {true, 3, 'A', 0x1E, u'a', 0}, {Chr('a'), Chr('a'), Chr('a')}},
    {"ReleaseIsNothing", {false, 1, 'A', 0x1E, u'a', 0}, {}},
    {"Escape", {true, 1, 0x1B, 0x01, 27, 0}, {Chr(27)}},
    {"EscapeWithoutItsCharacter", {true, 1, 0x1B, 0x01, 0, 0}, {Chr(27)}},
    {"EnterWithoutItsCharacter", {true, 1, 0x0D, 0x1C, 0, 0}, {Chr(13)}},
    {"Enter", {true, 1, 0x0D, 0x1C, 13, 0}, {Chr(13)}},
    {"KeypadEnter", {true, 1, 0x0D, 0x1C, 13, kEnhanced | kNumLock}, {Chr(13)}},
    {"Backspace", {true, 1, 0x08, 0x0E, 8, 0}, {Chr(8)}},
    {"CtrlBackspaceIsBackspace", {true, 1, 0x08, 0x0E, 127, kLeftCtrl}, {Chr(8)}},
    {"CtrlCIsAKey", {true, 1, 'C', 0x2E, 3, kLeftCtrl}, {Chr(3)}},
    {"CtrlTwoIsNul", {true, 1, '2', 0x03, 0, kRightCtrl}, {Ext(3)}},
    {"Tab", {true, 1, 0x09, 0x0F, 9, 0}, {Chr(9)}},
    {"ShiftTab", {true, 1, 0x09, 0x0F, 9, kShift}, {Ext(15)}},
    {"GreyUp", {true, 1, 0x26, 0x48, 0, kEnhanced}, {Ext(72)}},
    {"GreyDown", {true, 1, 0x28, 0x50, 0, kEnhanced}, {Ext(80)}},
    {"KeypadUpNumLockOff", {true, 1, 0x26, 0x48, 0, 0}, {Ext(72)}},
    {"KeypadEightNumLockOn", {true, 1, 0x68, 0x48, u'8', kNumLock}, {Chr('8')}},
    {"KeypadDot", {true, 1, 0x6E, 0x53, u'.', kNumLock}, {Chr('.')}},
    {"KeypadPlus", {true, 1, 0x6B, 0x4E, u'+', kNumLock}, {Chr('+')}},
    {"Home", {true, 1, 0x24, 0x47, 0, kEnhanced}, {Ext(71)}},
    {"CtrlHome", {true, 1, 0x24, 0x47, 0, kEnhanced | kLeftCtrl}, {Ext(119)}},
    {"CtrlLeft", {true, 1, 0x25, 0x4B, 0, kEnhanced | kLeftCtrl}, {Ext(115)}},
    {"CtrlPgUp", {true, 1, 0x21, 0x49, 0, kEnhanced | kRightCtrl}, {Ext(132)}},
    {"CtrlUpHasNoPcForm", {true, 1, 0x26, 0x48, 0, kEnhanced | kLeftCtrl}, {}},
    {"Delete", {true, 1, 0x2E, 0x53, 0, kEnhanced}, {Ext(83)}},
    {"AltUpHasNoForm", {true, 1, 0x26, 0x48, 0, kEnhanced | kLeftAlt}, {}},
    {"F1", {true, 1, 0x70, 0x3B, 0, 0}, {Ext(59)}},
    {"F10", {true, 1, 0x79, 0x44, 0, 0}, {Ext(68)}},
    {"F11", {true, 1, 0x7A, 0x57, 0, 0}, {Ext(133)}},
    {"ShiftF2", {true, 1, 0x71, 0x3C, 0, kShift}, {Ext(85)}},
    {"CtrlF12", {true, 1, 0x7B, 0x58, 0, kLeftCtrl}, {Ext(138)}},
    {"AltF4", {true, 1, 0x73, 0x3E, 0, kLeftAlt}, {Ext(107)}},
    {"AltLetter", {true, 1, 'X', 0x2D, u'x', kLeftAlt}, {Ext(45)}},
    {"AltPressedAlone", {true, 1, 0x12, 0x38, 0, kLeftAlt}, {}},
    {"AltDigit", {true, 1, '1', 0x02, u'1', kRightAlt}, {Ext(120)}},
    {"AltEquals", {true, 1, 0xBB, 0x0D, u'=', kLeftAlt}, {Ext(131)}},
    {"AltComma", {true, 1, 0xBC, 0x33, u',', kLeftAlt}, {}},
    {"AltGrCharacter", {true, 1, 'Q', 0x10, u'@', kRightAlt | kLeftCtrl}, {Chr('@')}},
    {"AltAndKeypadCode", {false, 1, 0x12, 0x38, u'\u00e9', 0}, {Chr(0x82)}},
    {"Cp437Character", {true, 1, 0xDE, 0x28, u'\u00e4', 0}, {Chr(0x84)}},
    {"NotInCp437", {true, 1, 'E', 0x12, u'\u20ac', kRightAlt | kLeftCtrl}, {}},
    {"LoneShift", {true, 1, 0x10, 0x2A, 0, kShift}, {}},
    {"LoneAlt", {true, 1, 0x12, 0x38, 0, kLeftAlt}, {}},
    {"LoneCtrl", {true, 1, 0x11, 0x1D, 0, kLeftCtrl}, {}},
    {"WindowsKey", {true, 1, 0x5B, 0x5B, 0, kEnhanced}, {}},
};

class ConsoleKeyTest : public ::testing::TestWithParam<ConsoleKeyCase> {};

TEST_P(ConsoleKeyTest, PcKeys) {
  const ConsoleKeyCase& c = GetParam();
  std::vector<KeyString> keys;
  AppendConsoleKeys(c.event, keys);
  // Comparing whole lists also catches a surplus key or a wrong repeat count.
  EXPECT_EQ(keys, c.keys);
}

// The lambda names each test after its row, as in Ev/ConsoleKeyTest.PcKeys/CtrlHome, instead of by
// index, so a filter keeps working when rows move.
INSTANTIATE_TEST_SUITE_P(Ev, ConsoleKeyTest, ::testing::ValuesIn(kConsoleKeyCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace murvo

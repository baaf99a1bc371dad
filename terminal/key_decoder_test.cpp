/*
 * Replays rows of terminal input through a fresh decoder and compares the PC key strings that come
 * out. A row holds a name, its events and the keys expected; one parameterised test body runs each
 * row, sending inputs to Feed and pauses to FeedPause. It closes every row with one more pause, so
 * a sequence left open at the end of a row is settled there.
 */
#include "terminal/key_decoder.hpp"
#include "terminal/curses_key_codes.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace murvo {
namespace {

// A break in the input, which changes the meaning of a pending Esc: Esc, Pause, 'x' is two keys,
// while Esc, 'x' without it is looked up as Alt-x.
struct Pause {};
using Event = std::variant<TerminalInput, Pause>;

TerminalInput C(char32_t c) {
  return TerminalInput::Char(c);
}
TerminalInput K(int code) {
  return TerminalInput::Code(code);
}
// The characters follow each other without a pause, so an escape sequence arrives as one burst. A
// literal's view ends at its first NUL, so a NUL needs C(0) instead.
std::vector<Event> Text(std::u32string_view text) {
  std::vector<Event> events;
  for (char32_t c : text) events.push_back(C(c));
  return events;
}

// Ctrl-Left as a terminfo entry numbers it: the device looks such codes up at start-up.
constexpr int kCtrlLeftCode = 0x2001;

// An empty `keys` means that the events must produce nothing at all.
struct Case {
  const char* name;
  std::vector<Event> events;
  std::vector<KeyString> keys;
};

// Brackets keep the key boundaries visible: "a" then "H" gives "[97 ][72 ]", which differs from
// one two-byte key "[97 72 ]".
std::string Show(const std::vector<KeyString>& keys) {
  std::string out;
  for (const KeyString& key : keys) {
    out += "[";
    // Without the cast, byte 0xAF would show as -81 instead of 175 where char is signed.
    for (char c : key) out += std::to_string(static_cast<unsigned char>(c)) + " ";
    out += "]";
  }
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class KeyDecoderCase : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCase, Decodes) {
  KeyDecoder decoder{NcursesKeyCodes()};
  // Has to come before the events: a key code is looked up when it is fed, and an unmapped one is
  // dropped.
  decoder.MapKeyCode(kCtrlLeftCode, ExtendedKey(scan::kCtrlLeft));
  std::vector<KeyString> keys;
  for (const Event& event : GetParam().events) {
    if (std::holds_alternative<Pause>(event)) {
      decoder.FeedPause(keys);
    } else {
      decoder.Feed(std::get<TerminalInput>(event), keys);
    }
  }
  decoder.FeedPause(keys);  // the device always ends a burst of input this way
  EXPECT_EQ(Show(keys), Show(GetParam().keys));
  EXPECT_FALSE(decoder.pending());
}

const KeyString kEsc = CharacterKey(27);

// The function key rows test both ends of each set: F22 is Shift-F10, 84 + 10 - 1 = 93, and F23 is
// Shift-F11, 133 + 2 * 1 = 135. F37 to F48 fall between the Ctrl set, which ends at 36, and the
// Alt set, which starts at 49, so they have no entry. In AltOThenAKeyCode a single input completes
// two keys, because a key code cannot continue Esc O.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderCase,
    ::testing::Values(
        Case{"Letters", Text(U"aH P"), {"a", "H", " ", "P"}},
        Case{"EnterAndTab", {C(13), K(KEY_ENTER), C(9)}, {"\r", "\r", "\t"}},
        Case{"BackspaceAsDelAndAsKeyCode", {C(127), C(8), K(KEY_BACKSPACE)}, {"\b", "\b", "\b"}},
        Case{"CtrlLettersAndCtrlC", {C(1), C(3), C(26)}, {"\x01", "\x03", "\x1a"}},
        Case{"CtrlSpaceIsCtrl2", {C(0)}, {ExtendedKey(3)}},
        Case{"CursorAndEditingKeys",
             {K(KEY_UP), K(KEY_DOWN), K(KEY_LEFT), K(KEY_RIGHT), K(KEY_HOME), K(KEY_END),
              K(KEY_PPAGE), K(KEY_NPAGE), K(KEY_IC), K(KEY_DC), K(KEY_BTAB)},
             {ExtendedKey(72), ExtendedKey(80), ExtendedKey(75), ExtendedKey(77), ExtendedKey(71),
              ExtendedKey(79), ExtendedKey(73), ExtendedKey(81), ExtendedKey(82), ExtendedKey(83),
              ExtendedKey(15)}},
        Case{"FunctionKeysPlain",
             {K(KEY_F(1)), K(KEY_F(10)), K(KEY_F(11)), K(KEY_F(12))},
             {ExtendedKey(59), ExtendedKey(68), ExtendedKey(133), ExtendedKey(134)}},
        Case{"FunctionKeysShift",
             {K(KEY_F(13)), K(KEY_F(22)), K(KEY_F(23)), K(KEY_F(24))},
             {ExtendedKey(84), ExtendedKey(93), ExtendedKey(135), ExtendedKey(136)}},
        Case{"FunctionKeysCtrl",
             {K(KEY_F(25)), K(KEY_F(34)), K(KEY_F(35)), K(KEY_F(36))},
             {ExtendedKey(94), ExtendedKey(103), ExtendedKey(137), ExtendedKey(138)}},
        Case{"FunctionKeysAlt",
             {K(KEY_F(49)), K(KEY_F(58)), K(KEY_F(59)), K(KEY_F(60))},
             {ExtendedKey(104), ExtendedKey(113), ExtendedKey(139), ExtendedKey(140)}},
        Case{"CtrlShiftFunctionKeysHaveNoPcCode", {K(KEY_F(37)), K(KEY_F(48))}, {}},
        Case{"KeyCodeLearntAtStartUp", {K(kCtrlLeftCode)}, {ExtendedKey(115)}},
        Case{"UnknownKeyCodesAreDropped", {K(KEY_SLEFT), K(KEY_MOUSE), C('x')}, {"x"}},
        Case{"LoneEscAfterAPause", {C(27), Pause{}, C('x')}, {kEsc, "x"}},
        Case{"TwoEscapes", {C(27), C(27)}, {kEsc, kEsc}},
        Case{"AltLetters",
             {C(27), C('a'), C(27), C('Z'), C(27), C('q')},
             {ExtendedKey(30), ExtendedKey(44), ExtendedKey(16)}},
        Case{"AltTopRow",
             {C(27), C('1'), C(27), C('9'), C(27), C('0'), C(27), C('-'), C(27), C('=')},
             {ExtendedKey(120), ExtendedKey(128), ExtendedKey(129), ExtendedKey(130),
              ExtendedKey(131)}},
        Case{"AltWithoutPcFormIsDropped", {C(27), C('\r'), C(27), C(','), C('k')}, {"k"}},
        Case{"AltO", {C(27), C('O')}, {ExtendedKey(24)}},
        Case{"AltOThenAKeyCode", {C(27), C('O'), K(KEY_UP)}, {ExtendedKey(24), ExtendedKey(72)}},
        Case{"EscPrefixedFunctionKeyIsAlt",
             {C(27), K(KEY_F(4)), C(27), K(KEY_F(12))},
             {ExtendedKey(107), ExtendedKey(140)}},
        Case{"EscPrefixedCursorKeyHasNoPcForm", {C(27), K(KEY_UP), C('y')}, {"y"}},
        Case{"UnknownCsiSequenceIsSwallowed", Text(U"\x1b[1;3Ax\x1b[99~y"), {"x", "y"}},
        Case{"UnknownSs3SequenceIsSwallowed", Text(U"\x1bOxz"), {"z"}},
        Case{"EscBracketAloneIsDropped", {C(27), C('['), Pause{}, C('w')}, {"w"}},
        Case{"CsiCutShortByAKeyCode", {C(27), C('['), C('2'), K(KEY_DOWN)}, {ExtendedKey(80)}},
        Case{"Cp437Glyphs",
             Text(U"\u00bb\u00e9\u2591\u00a0\u263a\u2302"),
             {"\xaf", "\x82", "\xb0", "\xff", "\x01", "\x7f"}},
        Case{"CharactersWithoutGlyphAreDropped", Text(U"\u20ac\U0001F600q"), {"q"}}),
    [](const ::testing::TestParamInfo<Case>& case_info) {
      // The name becomes part of the test's name, so it must be unique among the rows and free of
      // spaces and punctuation.
      return std::string(case_info.param.name);
    });

}  // namespace
}  // namespace murvo

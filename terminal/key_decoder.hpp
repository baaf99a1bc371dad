#pragma once
// Turns what a curses terminal delivers into the PC's key strings. Pure: the terminal device
// feeds it each character or key code that ncurses returns, and tells it when nothing more
// arrived at once, which is how a lone Esc is told apart from Alt and from escape sequences.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "console/key_string.hpp"

namespace murvo {

// The numbers a curses library gives its named keys. The terminal hands them over
// (NcursesKeyCodes), so that the decoder itself needs no curses.
struct CursesKeyCodes {
  int up, down, left, right, home, end, page_up, page_down, insert, delete_key, back_tab;
  // The keypad's corners, and the names some terminfo entries give Home and End.
  int keypad_a1, keypad_a3, keypad_c1, keypad_c3, find, select;
  int backspace, enter;
  // F0: F<n> is this plus n, as KEY_F(n) counts.
  int function_zero;
};

// One thing that ncurses' get_wch handed over.
struct TerminalInput {
  enum class Kind { kChar, kKeyCode };
  Kind kind = Kind::kChar;
  std::uint32_t value = 0;

  static TerminalInput Char(char32_t c) { return {Kind::kChar, static_cast<std::uint32_t>(c)}; }
  static TerminalInput Code(int code) { return {Kind::kKeyCode, static_cast<std::uint32_t>(code)}; }
};

class KeyDecoder {
 public:
  // Knows the library's standard key codes (cursor keys, editing keys, F1..F60, Shift-Tab).
  explicit KeyDecoder(const CursesKeyCodes& codes);

  // Teaches the decoder a key code found at start-up, such as the code that a terminfo entry
  // gives Ctrl-Left or one chosen for a sequence taught with define_key.
  void MapKeyCode(int code, const KeyString& key);

  // Appends to `keys` every key that this input completes (none, one or two).
  void Feed(TerminalInput input, std::vector<KeyString>& keys);
  // Nothing further arrived at once: a pending Esc is the Esc key, a pending sequence that
  // nobody recognised is dropped.
  void FeedPause(std::vector<KeyString>& keys);
  // True while the last input may be the start of something longer.
  bool pending() const { return state_ != State::kGround; }

 private:
  enum class State { kGround, kAfterEsc, kInCsi, kInSs3 };

  void FeedGround(TerminalInput input, std::vector<KeyString>& keys);
  void FeedAfterEsc(TerminalInput input, std::vector<KeyString>& keys);

  int function_zero_;
  std::unordered_map<int, KeyString> codes_;
  State state_ = State::kGround;
};

}  // namespace murvo

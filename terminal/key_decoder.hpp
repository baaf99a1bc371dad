#pragma once
// Turns what a curses terminal delivers into the PC's key strings. Pure: the terminal device
// feeds it each character or key code that ncurses returns, and tells it when nothing more
// arrived at once, which is how a lone Esc is told apart from Alt and from escape sequences.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "console/key_string.hpp"

namespace murvo {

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
  // Knows ncurses' standard key codes (cursor keys, editing keys, F1..F60, Shift-Tab).
  KeyDecoder();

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

  std::unordered_map<int, KeyString> codes_;
  State state_ = State::kGround;
};

}  // namespace murvo

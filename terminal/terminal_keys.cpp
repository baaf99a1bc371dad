// Teaching curses the sequences that terminals send and reading keys through it.
#include "terminal/terminal_device.hpp"

#include <curses.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "fileio/failure.hpp"
#include "terminal/platform_signals.hpp"
#include "terminal/terminal_capabilities.hpp"

namespace murvo {

namespace {
using std::chrono::milliseconds;
using clock = std::chrono::steady_clock;

// A terminal that reports input this many times in a row without any has gone away.
constexpr int kQuickFailuresForHangup = 20;

// Codes for sequences that the terminal's description lacks and ncurses has no name for;
// far above ncurses' own codes, within the 16 bits its key tree holds.
constexpr int kFirstOwnKeyCode = 0x1F00;

// The sequences xterm and its followers send, which some descriptions lack.
struct TaughtSequence {
  const char* sequence;
  int code;
};

const TaughtSequence kStandardSequences[] = {
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OH", KEY_HOME},   {"\033[H", KEY_HOME},   {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},
    {"\033OF", KEY_END},    {"\033[F", KEY_END},    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[Z", KEY_BTAB},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)}, {"\033OM", KEY_ENTER},  // keypad Enter
};

// The keypad in its application mode, as a PC keypad with NumLock on: its characters. Some
// descriptions name a few of these after the cursor keys (ka1 for 7); the PC's meaning wins.
struct KeypadKey {
  const char* sequence;
  char character;
};

const KeypadKey kKeypadKeys[] = {
    {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Or", '2'}, {"\033Os", '3'},
    {"\033Ot", '4'}, {"\033Ou", '5'}, {"\033Ov", '6'}, {"\033Ow", '7'},
    {"\033Ox", '8'}, {"\033Oy", '9'}, {"\033On", '.'}, {"\033Ok", '+'},
    {"\033Om", '-'}, {"\033Oj", '*'}, {"\033Oo", '/'}, {"\033OX", '='},
};

// F1..F12 as xterm sends them, with an optional modifier parameter.
std::string FunctionKeySequence(int number, int modifier) {
  static constexpr int kTildeCodes[] = {15, 17, 18, 19, 20, 21, 23, 24};
  const std::string mod = modifier == 0 ? "" : ";" + std::to_string(modifier);
  if (number <= 4) {
    if (modifier == 0) return std::string("\033O") + static_cast<char>('P' + number - 1);
    return "\033[1" + mod + static_cast<char>('P' + number - 1);
  }
  return "\033[" + std::to_string(kTildeCodes[number - 5]) + mod + "~";
}

void TeachIfMissing(const std::string& sequence, int code) {
  if (key_defined(sequence.c_str()) == 0) define_key(sequence.c_str(), code);
}

}  // namespace

void TerminalDevice::TeachKeySequences() {
  for (const TaughtSequence& taught : kStandardSequences)
    TeachIfMissing(taught.sequence, taught.code);
  // Shift, Ctrl and Alt forms of F1..F12 in ncurses' numbering: F13.., F25.., F49...
  const std::pair<int, int> modifiers[] = {{0, 0}, {2, 12}, {5, 24}, {3, 48}};
  for (const auto& [modifier, offset] : modifiers) {
    for (int number = 1; number <= 12; ++number) {
      TeachIfMissing(FunctionKeySequence(number, modifier), KEY_F(number + offset));
    }
  }
  // The Ctrl cursor keys have no fixed ncurses codes: find the terminal's own, and give
  // the xterm forms codes of ours where the description lacks them.
  struct CtrlKey {
    TermCode code;
    const char* xterm_sequence;
    std::uint8_t scan_code;
  };
  const CtrlKey ctrl_keys[] = {
      {TermCode::kCtrlLeftKey, "\033[1;5D", scan::kCtrlLeft},
      {TermCode::kCtrlRightKey, "\033[1;5C", scan::kCtrlRight},
      {TermCode::kCtrlEndKey, "\033[1;5F", scan::kCtrlEnd},
      {TermCode::kCtrlHomeKey, "\033[1;5H", scan::kCtrlHome},
      {TermCode::kCtrlPreviousKey, "\033[5;5~", scan::kCtrlPgUp},
      {TermCode::kCtrlNextKey, "\033[6;5~", scan::kCtrlPgDn},
  };
  int own_code = kFirstOwnKeyCode;
  for (const KeypadKey& keypad_key : kKeypadKeys) {
    // Replaces whatever code the description gave the sequence.
    if (define_key(keypad_key.sequence, own_code) == OK) {
      decoder_.MapKeyCode(own_code++,
                          CharacterKey(static_cast<std::uint8_t>(keypad_key.character)));
    }
  }
  for (const CtrlKey& ctrl : ctrl_keys) {
    if (const char* sequence = StringCapability(ctrl.code)) {
      if (const int code = key_defined(sequence); code > 0) {
        decoder_.MapKeyCode(code, ExtendedKey(ctrl.scan_code));
      }
    }
    int code = key_defined(ctrl.xterm_sequence);
    if (code == 0 && define_key(ctrl.xterm_sequence, own_code) == OK) code = own_code++;
    if (code > 0) decoder_.MapKeyCode(code, ExtendedKey(ctrl.scan_code));
  }
}

std::chrono::nanoseconds TerminalDevice::Now() {
  return clock::now().time_since_epoch();
}

void TerminalDevice::Sleep(std::chrono::nanoseconds duration) {
  SendHeld();
  SleepNoticingSignals(duration);
}

bool TerminalDevice::ReadInput() {
  // Only what is there already: waiting is WaitForSignalOrInput's, which a signal ends.
  wtimeout(input_window_, 0);
  wint_t value = 0;
  const int kind = wget_wch(input_window_, &value);
  // No KEY_RESIZE comes: SIGWINCH is the program's own (see TakeResized), not curses'.
  if (kind == ERR) return false;
  std::vector<KeyString> keys;
  decoder_.Feed(kind == KEY_CODE_YES ? TerminalInput::Code(static_cast<int>(value))
                                     : TerminalInput::Char(static_cast<char32_t>(value)),
                keys);
  // Whatever arrived together with an Esc belongs to it: Alt, or a sequence.
  while (decoder_.pending()) {
    const int next = wget_wch(input_window_, &value);
    if (next == ERR) {
      decoder_.FeedPause(keys);
    } else {
      decoder_.Feed(next == KEY_CODE_YES ? TerminalInput::Code(static_cast<int>(value))
                                         : TerminalInput::Char(static_cast<char32_t>(value)),
                    keys);
    }
  }
  decoded_.insert(decoded_.end(), keys.begin(), keys.end());
  return true;
}

KeyWait TerminalDevice::NextKey(std::optional<milliseconds> timeout, Key& key) {
  set_term(screen_);
  const auto deadline = timeout ? clock::now() + *timeout : clock::time_point::max();
  for (;;) {
    if (TakeSignalKey(key)) return KeyWait::kKey;
    if (TakeStopRequest()) StopForShell();
    if (TakeContinued()) {
      Resume();
      DrawAgain();
    }
    if (TakeResized()) DrawAgain();
    if (!decoded_.empty()) {
      key = Key{std::move(decoded_.front()), false};
      decoded_.pop_front();
      // Nothing the user cannot see may happen: behind the small window's notice a key is
      // only answered with the bell.
      if (!too_small_) return KeyWait::kKey;
      Beep();
      continue;
    }
    // Curses may hold bytes already read, which the terminal's descriptor no longer shows.
    if (ReadInput()) {
      quick_failures_ = 0;
      continue;
    }
    std::optional<milliseconds> left;
    if (timeout)
      left = std::max(std::chrono::ceil<milliseconds>(deadline - clock::now()), milliseconds{0});
    SendHeld();
    if (timeout && left->count() == 0) return KeyWait::kTimeout;
    // Sleeps until a key, a signal or the deadline: nothing runs between keys.
    if (WaitForSignalOrInput(input_descriptor_, left) && !ReadInput()) {
      // Readable yet nothing to read, again and again: the terminal has gone away.
      if (++quick_failures_ >= kQuickFailuresForHangup) throw SignalStop(SIGHUP);
    }
  }
}

}  // namespace murvo

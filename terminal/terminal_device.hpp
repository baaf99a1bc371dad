#pragma once
// The real terminal through ncursesw: the 80x25 grid drawn at the top-left in code page 437
// glyphs, and the keyboard decoded into the PC's key strings. One object serves as both
// devices because both go through the one curses screen.
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "console/devices.hpp"
#include "terminal/curses_key_codes.hpp"
#include "terminal/frame_composer.hpp"
#include "terminal/glyph_encoding.hpp"
#include "terminal/key_decoder.hpp"

struct screen;   // ncurses' SCREEN
struct _win_st;  // ncurses' WINDOW

namespace murvo {

enum class TerminalRole {
  kKeysAndScreen,  // standard input and output are both the terminal
  kScreenOnly,     // keys come from a redirected standard input
  kKeysOnly,       // the standard output is redirected; keys are read from the terminal
};

// The terminal cannot show the screen (it cannot place the cursor): the program must not
// start. Thrown before the terminal or any file is touched; what() says why, in one line.
class TerminalRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalDevice : public KeySource, public Display {
 public:
  // Nullptr when no terminal can be opened for the role (no terminal description that
  // curses accepts, no controlling terminal). Throws TerminalRefused for a terminal that
  // cannot show the screen when the role needs one.
  static std::unique_ptr<TerminalDevice> Open(TerminalRole role);
  // Restores the terminal's modes and visible cursor, keeping the last screen on it with
  // the cursor where the program left its own.
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  KeyWait NextKey(std::optional<std::chrono::milliseconds> timeout, Key& key) override;
  std::chrono::nanoseconds Now() override;
  void Sleep(std::chrono::nanoseconds duration) override;
  bool IsKeyboard() const override { return true; }

  bool IsScreen() const override { return true; }
  void Present(const ScreenModel& screen, CursorShape cursor) override;
  void Beep() override;

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  using File = std::unique_ptr<std::FILE, FileCloser>;
  struct OpenedScreen {
    TerminalRole role;
    File own_file;
    screen* curses_screen;
    std::FILE* output;
    int input_descriptor;
    CharacterEncoder encoder;
  };

 public:
  // Only Open makes one.
  explicit TerminalDevice(OpenedScreen opened);

 private:
  bool HasScreen() const { return role_ != TerminalRole::kKeysOnly; }
  void SetUp();
  // Sends what curses queued while opening the screen (the switch to the alternate screen,
  // chiefly) to /dev/null instead of the terminal.
  void DropQueuedOutput();
  void TeachKeySequences();
  void Draw();
  // The screen drawn again where one has been drawn already (after a stop or a resize).
  void DrawAgain();
  // The window's rows and columns, told to the composer.
  std::pair<int, int> FollowTerminalSize();
  // Takes whatever curses has for us without waiting; false when nothing was there.
  bool ReadInput();
  // The terminal as the program found it: its modes, the keypad's normal mode, its own
  // colours, the cursor shown where the program's stood; the last screen stays.
  void GiveTerminalBack();
  // After a stop: the program's modes back, and the next frame draws the whole screen.
  void Resume();
  // A stop asked for (SIGTSTP): the terminal given back, the process stopped, and once it
  // is continued the program's terminal again.
  void StopForShell();
  void Send(const std::string& bytes) const;
  void SendHeld();

  TerminalRole role_;
  File own_file_;  // /dev/null or /dev/tty, whichever side is not the standard stream
  screen* screen_;
  std::FILE* output_;
  int input_descriptor_;             // what curses reads keys from
  CharacterEncoder encoder_;         // the locale's character set; empty for UTF-8
  _win_st* input_window_ = nullptr;  // a pad, so that reading keys never repaints
  KeyDecoder decoder_{NcursesKeyCodes()};
  std::deque<KeyString> decoded_;
  // Curses only reads keys: every byte for the terminal is the program's own, so that each
  // frame leaves in one write.
  std::optional<FrameComposer> composer_;
  // The keypad's application and normal modes as bytes. Curses no longer has them and sends
  // neither; the program sends them itself.
  std::string keypad_on_;
  std::string keypad_off_;
  // Where glyphs are drawn through the alternate character set: what enables it (enacs),
  // sent with the keypad's mode, and what leaves it (rmacs), sent when the terminal is given
  // back. Empty otherwise.
  std::string alternate_on_;
  std::string alternate_off_;
  // What goes out with the next frame, in its write, or before the program next waits: the
  // keypad's mode after the set-up or a stop, a bell that the text being written rings.
  std::string held_;
  std::string bell_;
  int quick_failures_ = 0;
  bool presented_ = false;
  bool too_small_ = false;
  ScreenModel last_screen_;
  CursorShape last_cursor_ = CursorShape::kHidden;
};

}  // namespace murvo

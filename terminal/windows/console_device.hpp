#pragma once
// The Windows console as the program's screen and keyboard: the 80x25 grid written as cells
// (code page 437 glyphs, the cells' attributes) at the top-left of the console's window, the
// cursor's size for its shape, and the key events turned into the PC's key strings. The
// console's modes and cursor are given back as they were at every end.
#include <windows.h>

#include <deque>
#include <memory>

#include "console/devices.hpp"

namespace murvo {

enum class ConsoleRole {
  kKeysAndScreen,  // standard input and output are both the console
  kScreenOnly,     // keys come from a redirected standard input
  kKeysOnly,       // the standard output is redirected; keys are read from the console
};

class WindowsConsole : public KeySource, public Display {
 public:
  // Nullptr when the standard handles the role needs are not a console.
  static std::unique_ptr<WindowsConsole> Open(ConsoleRole role);
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  KeyWait NextKey(std::optional<std::chrono::milliseconds> timeout, Key& key) override;
  std::chrono::nanoseconds Now() override;
  void Sleep(std::chrono::nanoseconds duration) override;
  bool IsKeyboard() const override { return true; }

  bool IsScreen() const override { return true; }
  void Present(const ScreenModel& screen, CursorShape cursor) override;
  void Beep() override;

  struct Saved {
    HANDLE input = nullptr;  // the standard handles: not the program's to close
    HANDLE output = nullptr;
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    CONSOLE_CURSOR_INFO cursor{};
    UINT input_code_page = 0;
    UINT output_code_page = 0;
  };
  explicit WindowsConsole(const Saved& saved) : saved_(saved) {}

 private:
  // Takes the waiting input events; false when the console could not be read.
  bool ReadEvents();
  COORD WindowOrigin() const;

  Saved saved_;
  std::deque<KeyString> keys_;
  bool presented_ = false;
  ScreenModel last_screen_;
  CursorShape last_cursor_ = CursorShape::kHidden;
};

}  // namespace murvo

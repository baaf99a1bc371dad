/*
 * NextKey drives the input side: it takes a pending signal first, then a key from keys_, and
 * otherwise waits and lets ReadEvents refill the queue. Present keeps a copy of what it draws,
 * because a size change arrives among the input events and ReadEvents answers it by drawing that
 * copy again; such a redraw therefore happens only during a call of NextKey. A null handle in
 * saved_ marks the half of the console that the role leaves alone.
 */
#include "terminal/windows/console_device.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "terminal/console_keys.hpp"
#include "terminal/platform_signals.hpp"
#include "terminal/terminal_shared.hpp"
#include "text/cp437.hpp"

namespace murvo {

namespace {
using std::chrono::milliseconds;
using clock = std::chrono::steady_clock;

// The cursor's height in percent of a cell: the PC's underline is the console's usual
// cursor, its half block half the cell.
constexpr DWORD kUnderlineSize = 25;
constexpr DWORD kHalfBlockSize = 50;

// Keys as events, without the console's line editing or echo; Ctrl-C arrives as the key it
// is (a prompt's break), Ctrl-Break as an event; a new buffer size is reported. Quick edit
// is off, so that a click does not stop the program while text is selected.
constexpr DWORD kInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

constexpr DWORD kEventsAtOnce = 64;

}  // namespace

std::unique_ptr<WindowsConsole> WindowsConsole::Open(ConsoleRole role) {
  Saved saved;
  if (role != ConsoleRole::kScreenOnly) {
    saved.input = ::GetStdHandle(STD_INPUT_HANDLE);
    // The mode query doubles as the test for a console: it fails for a file or a pipe. Both tests
    // come before any change, so a nullptr return leaves the console as it was.
    if (!::GetConsoleMode(saved.input, &saved.input_mode)) return nullptr;
  }
  if (role != ConsoleRole::kKeysOnly) {
    saved.output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!::GetConsoleMode(saved.output, &saved.output_mode)) return nullptr;
    ::GetConsoleCursorInfo(saved.output, &saved.cursor);
  }
  saved.input_code_page = ::GetConsoleCP();
  saved.output_code_page = ::GetConsoleOutputCP();
  // The object owns the saved state before the input mode changes, so its destructor can undo that
  // change.
  auto console = std::make_unique<WindowsConsole>(saved);
  if (saved.input != nullptr) ::SetConsoleMode(saved.input, kInputMode);
  return console;
}

WindowsConsole::~WindowsConsole() {
  if (saved_.input != nullptr) {
    ::FlushConsoleInputBuffer(saved_.input);
    ::SetConsoleMode(saved_.input, saved_.input_mode);
  }
  if (saved_.output != nullptr) {
    ::SetConsoleMode(saved_.output, saved_.output_mode);
    ::SetConsoleCursorInfo(saved_.output, &saved_.cursor);
  }
  // Zero is what the query returns on failure; there is then no code page to put back.
  if (saved_.input_code_page != 0) ::SetConsoleCP(saved_.input_code_page);
  if (saved_.output_code_page != 0) ::SetConsoleOutputCP(saved_.output_code_page);
}

// Where the visible window starts in the screen buffer, counted from 0; the buffer's own corner if
// the console does not say.
COORD WindowsConsole::WindowOrigin() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(saved_.output, &info)) return {0, 0};
  return {info.srWindow.Left, info.srWindow.Top};
}

void WindowsConsole::Present(const ScreenModel& screen, CursorShape cursor) {
  if (saved_.output == nullptr) return;
  // ReadEvents passes last_screen_ itself, so this may be a self-assignment.
  last_screen_ = screen;
  last_cursor_ = cursor;
  presented_ = true;
  std::vector<CHAR_INFO> cells(std::size_t{ScreenModel::kRows} * ScreenModel::kColumns);
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      CHAR_INFO& out =
          cells[static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + column - 1)];
      out.Char.UnicodeChar = static_cast<WCHAR>(Cp437Glyph(cell.byte));
      out.Attributes = cell.attribute;
    }
  }
  const COORD origin = WindowOrigin();
  // Both corners are inclusive: with the origin at column 0, row 100, the 80x25 grid covers
  // columns 0 to 79 and rows 100 to 124.
  SMALL_RECT region{origin.X, origin.Y, static_cast<SHORT>(origin.X + ScreenModel::kColumns - 1),
                    static_cast<SHORT>(origin.Y + ScreenModel::kRows - 1)};
  ::WriteConsoleOutputW(saved_.output, cells.data(),
                        COORD{ScreenModel::kColumns, ScreenModel::kRows}, COORD{0, 0}, &region);
  // The model counts from 1, the console from 0. A cursor past column 80 of row 5 becomes row 6,
  // column 1, and so lands at origin.Y + 5, origin.X.
  const ScreenPos at = terminal::VisibleCursor(screen.cursor());
  ::SetConsoleCursorPosition(saved_.output, COORD{static_cast<SHORT>(origin.X + at.column - 1),
                                                  static_cast<SHORT>(origin.Y + at.row - 1)});
  CONSOLE_CURSOR_INFO shape{cursor == CursorShape::kHalfBlock ? kHalfBlockSize : kUnderlineSize,
                            cursor == CursorShape::kHidden ? FALSE : TRUE};
  ::SetConsoleCursorInfo(saved_.output, &shape);
}

void WindowsConsole::Beep() {
  if (saved_.output == nullptr) return;
  DWORD written = 0;
  ::WriteConsoleW(saved_.output, L"\a", 1, &written, nullptr);
}

bool WindowsConsole::ReadEvents() {
  DWORD waiting = 0;
  if (!::GetNumberOfConsoleInputEvents(saved_.input, &waiting)) return false;
  // ReadConsoleInputW blocks until there is an event, so an empty queue must return here.
  if (waiting == 0) return true;
  std::array<INPUT_RECORD, kEventsAtOnce> events{};
  DWORD got = 0;
  if (!::ReadConsoleInputW(saved_.input, events.data(), kEventsAtOnce, &got)) return false;
  std::vector<KeyString> keys;
  for (DWORD i = 0; i < got; ++i) {
    const INPUT_RECORD& event = events[i];
    if (event.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& k = event.Event.KeyEvent;
      AppendConsoleKeys({k.bKeyDown != 0, k.wRepeatCount, k.wVirtualKeyCode, k.wVirtualScanCode,
                         static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState},
                        keys);
    } else if (event.EventType == WINDOW_BUFFER_SIZE_EVENT && presented_) {
      // The window may have moved over the buffer: the screen is drawn where it now is.
      Present(last_screen_, last_cursor_);
    }
  }
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  return true;
}

KeyWait WindowsConsole::NextKey(std::optional<milliseconds> timeout, Key& key) {
  // Fixed once, so that events which yield no key do not lengthen the wait.
  const auto deadline = timeout ? clock::now() + *timeout : clock::time_point::max();
  for (;;) {
    // Ahead of the queued keys, so a break overtakes what was typed before it; a stop leaves from
    // here as an exception.
    if (TakeSignalKey(key)) return KeyWait::kKey;
    if (!keys_.empty()) {
      key = Key{keys_.front(), false};
      keys_.pop_front();
      return KeyWait::kKey;
    }
    std::optional<milliseconds> left;
    if (timeout) {
      // Rounded up: with 0.4 ms left the wait is 1 ms, where 0 would make the loop spin until the
      // deadline.
      left = std::max(std::chrono::ceil<milliseconds>(deadline - clock::now()), milliseconds{0});
    }
    if (WaitForSignalOrInput(0, left)) {
      if (!ReadEvents()) return KeyWait::kEndOfInput;
      continue;
    }
    if (timeout && clock::now() >= deadline) return KeyWait::kTimeout;
  }
}

std::chrono::nanoseconds WindowsConsole::Now() {
  return clock::now().time_since_epoch();
}

void WindowsConsole::Sleep(std::chrono::nanoseconds duration) {
  // A stop ends the sleep by an exception; a break does not, and stays recorded for the next
  // NextKey.
  SleepNoticingSignals(duration);
}

}  // namespace murvo

// Drawing the 80x25 grid, or the notice while the window is too small: each frame composed in
// full, then sent in one write.
#include "terminal/terminal_device.hpp"

#include <curses.h>
#include <sys/ioctl.h>

#include <string>

#include "fileio/positioned_io.hpp"
#include "terminal/platform_signals.hpp"

namespace murvo {

namespace {

constexpr const char* kTooSmallNotice = "MurvoEd needs a window of at least 80x25";

// Height and width of the terminal behind `descriptor`; zero when it cannot tell.
std::pair<int, int> TerminalSize(int descriptor) {
  winsize size{};
  if (ioctl(descriptor, TIOCGWINSZ, &size) != 0) return {0, 0};
  return {size.ws_row, size.ws_col};
}

}  // namespace

void TerminalDevice::Present(const ScreenModel& screen, CursorShape cursor) {
  set_term(screen_);
  last_screen_ = screen;
  last_cursor_ = cursor;
  presented_ = true;
  Draw();
}

std::pair<int, int> TerminalDevice::FollowTerminalSize() {
  auto [rows, columns] = TerminalSize(fileno(output_));
  // Where the terminal does not tell, what curses found at the start (the description, or
  // LINES and COLUMNS).
  if (rows <= 0 || columns <= 0) {
    rows = LINES;
    columns = COLS;
  }
  composer_->SetWindowSize(rows, columns);
  return {rows, columns};
}

void TerminalDevice::Draw() {
  // A stop that curses' own handler took (keys redirected): what the window shows after it
  // is not known.
  if (TakeContinued()) Resume();
  const auto [rows, columns] = FollowTerminalSize();
  too_small_ = rows < ScreenModel::kRows || columns < ScreenModel::kColumns;
  std::string bytes = std::move(held_);
  held_.clear();
  if (too_small_) {
    bytes += composer_->Notice({kTooSmallNotice, "This window is " + std::to_string(columns) + "x" +
                                                     std::to_string(rows)});
  } else {
    bytes += composer_->Frame(last_screen_, last_cursor_);
  }
  Send(bytes);
}

void TerminalDevice::DrawAgain() {
  if (HasScreen() && presented_) Draw();
}

void TerminalDevice::Send(const std::string& bytes) const {
  if (!bytes.empty()) WriteAll(fileno(output_), bytes);
}

void TerminalDevice::SendHeld() {
  Send(held_);
  held_.clear();
}

void TerminalDevice::Beep() {
  // The screen's frame follows before the program next waits for a key here, and the bell
  // goes with it. With the keys redirected the program waits elsewhere: at once.
  held_ += bell_;
  if (role_ == TerminalRole::kScreenOnly) SendHeld();
}

}  // namespace murvo

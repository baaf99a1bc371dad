// Drawing the 80x25 grid through curses, or the notice while the window is too small.
#include "console/terminal_device.hpp"

#include <curses.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "console/cp437.hpp"
#include "console/terminal_shared.hpp"

namespace murvo {

namespace {

constexpr std::string_view kTooSmallNotice = "MurvoEd needs a window of at least 80x25";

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

void TerminalDevice::FollowTerminalSize() {
  const auto [rows, columns] = TerminalSize(fileno(output_));
  if (rows > 0 && columns > 0 && (rows != LINES || columns != COLS)) resize_term(rows, columns);
}

void TerminalDevice::Draw() {
  FollowTerminalSize();
  too_small_ = LINES < ScreenModel::kRows || COLS < ScreenModel::kColumns;
  if (too_small_) {
    DrawNotice();
    return;
  }
  if (LINES != drawn_lines_ || COLS != drawn_columns_) drawn_.reset();
  const short pair = has_colour_ ? terminal::kGreyOnBlack : 0;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      if (drawn_ && drawn_->At(row, column) == last_screen_.At(row, column)) continue;
      const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437Glyph(last_screen_.At(row, column).byte)),
                                L'\0'};
      cchar_t cell;
      setcchar(&cell, glyph, A_NORMAL, pair, nullptr);
      // The bottom-right cell reports that the cursor cannot move on; it is drawn anyway.
      mvwadd_wch(stdscr, row - 1, column - 1, &cell);
    }
  }
  drawn_ = last_screen_;
  drawn_lines_ = LINES;
  drawn_columns_ = COLS;
  if (last_cursor_ == CursorShape::kHidden) {
    // An invisible cursor need not be brought back to where the last cell was written:
    // that move would cost bytes on every frame.
    leaveok(stdscr, TRUE);
    ShowCursor(0);
  } else {
    leaveok(stdscr, FALSE);
    const ScreenPos pos = terminal::VisibleCursor(last_screen_.cursor());
    wmove(stdscr, pos.row - 1, pos.column - 1);
    ShowCursor(last_cursor_ == CursorShape::kHalfBlock ? 2 : 1);
  }
  wrefresh(stdscr);
}

void TerminalDevice::ShowCursor(int visibility) {
  if (visibility == cursor_visibility_) return;
  // curs_set sends at once, in a write of its own before the frame's: only on a change.
  if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
  cursor_visibility_ = visibility;
}

void TerminalDevice::DrawNotice() {
  drawn_.reset();
  werase(stdscr);
  const std::string size = "This window is " + std::to_string(COLS) + "x" + std::to_string(LINES);
  int row = 0;
  for (std::string_view line : {kTooSmallNotice, std::string_view(size)}) {
    if (row < LINES) {
      mvwaddnstr(stdscr, row++, 0, line.data(),
                 static_cast<int>(std::min<std::size_t>(line.size(), COLS)));
    }
  }
  ShowCursor(0);
  wrefresh(stdscr);
}

void TerminalDevice::Beep() {
  set_term(screen_);
  beep();
}

}  // namespace murvo

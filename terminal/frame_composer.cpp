#include "terminal/frame_composer.hpp"

#include <algorithm>
#include <utility>

#include "terminal/terminal_shared.hpp"
#include "text/cp437.hpp"

namespace murvo {

namespace {

constexpr int kRows = ScreenModel::kRows;
constexpr int kColumns = ScreenModel::kColumns;
constexpr std::uint8_t kBlank = ' ';

// The parameterised string for `value`, filled in once.
const std::string& Filled(std::vector<std::string>& cache, int value,
                          const std::function<std::string(int)>& fill) {
  if (cache.size() <= static_cast<std::size_t>(value)) cache.resize(value + 1);
  std::string& filled = cache[value];
  if (filled.empty() && fill) filled = fill(value);
  return filled;
}

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
}

}  // namespace

FrameComposer::FrameComposer(TerminalStrings strings) : strings_(std::move(strings)) {}

void FrameComposer::SetWindowSize(int rows, int columns) {
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  known_ = false;
  notice_.clear();
}

void FrameComposer::Forget() {
  known_ = false;
  notice_.clear();
  shown_ = Shown{};
  visibility_ = -1;
}

std::string FrameComposer::Frame(const ScreenModel& screen, CursorShape cursor) {
  std::string out;
  const int visibility = cursor == CursorShape::kHidden      ? 0
                         : cursor == CursorShape::kHalfBlock ? 2
                                                             : 1;
  // Hidden before anything is drawn, shown only once it stands in its place: the cursor is
  // never seen travelling across the window.
  if (visibility == 0) ShowCursor(0, out);
  Shown best = shown_;
  std::string best_bytes;
  if (!known_) ClearWindow(best, best_bytes);
  DrawChanges(screen, best, best_bytes);
  if (known_) {
    for (const Scroll& scroll : ScrollsWorthTrying(screen)) {
      Shown tried = shown_;
      std::string bytes;
      ScrollBand(scroll, screen, tried, bytes);
      DrawChanges(screen, tried, bytes);
      ResetRegion(tried, bytes);
      if (bytes.size() < best_bytes.size()) {
        best = tried;
        best_bytes = std::move(bytes);
      }
    }
  }
  shown_ = best;
  known_ = true;
  notice_.clear();
  out += best_bytes;
  // What goes out before the next frame (a bell, the keypad's mode) may undo a pending wrap.
  if (shown_.wrap_pending) shown_.cursor_row = shown_.cursor_column = -1;
  shown_.wrap_pending = false;
  if (visibility != 0) {
    const ScreenPos pos = terminal::VisibleCursor(screen.cursor());
    MoveTo(pos.row - 1, pos.column - 1, shown_, out);
    ShowCursor(visibility, out);
  }
  return out;
}

std::string FrameComposer::Notice(const std::vector<std::string>& lines) {
  std::string out;
  if (!notice_.empty() && notice_ == lines) return out;
  notice_ = lines;
  ShowCursor(0, out);
  Shown shown;
  ResetModes(out);
  shown.colours = Colours::kDefault;
  if (!strings_.erase_window.empty()) {
    out += strings_.erase_window;
    shown.cursor_row = shown.cursor_column = 0;
  }
  for (std::size_t row = 0; row < lines.size() && static_cast<int>(row) < rows_; ++row) {
    MoveTo(static_cast<int>(row), 0, shown, out);
    out += lines[row].substr(0, static_cast<std::size_t>(columns_));
    shown.cursor_row = shown.cursor_column = -1;
  }
  // The window shows the notice, not the screen.
  shown_ = shown;
  known_ = false;
  return out;
}

std::string FrameComposer::Leave(ScreenPos at) {
  std::string out;
  UseColours(Colours::kDefault, shown_, out);
  ShowCursor(1, out);
  MoveTo(at.row - 1, at.column - 1, shown_, out);
  return out;
}

void FrameComposer::ResetModes(std::string& out) const {
  // Trusted, they would leak into every frame: reverse video or bold in every cell, rows
  // that scroll inside another region, text pushed right by insert mode, letters drawn as
  // lines.
  out += strings_.attributes_off;
  out += strings_.insert_mode_off;
  if (strings_.scroll_region) out += strings_.scroll_region(0, rows_ - 1);
  out += strings_.normal_characters;
}

void FrameComposer::ClearWindow(Shown& shown, std::string& out) const {
  const bool window_is_screen = rows_ == kRows && columns_ == kColumns;
  ResetModes(out);
  shown.colours = Colours::kDefault;
  // The clear paints every cell black where it erases in the current background; outside
  // the screen the window keeps the terminal's own colours.
  if (strings_.erase_in_colour && window_is_screen) UseColours(Colours::kGreyOnBlack, shown, out);
  shown.cursor_row = shown.cursor_column = -1;
  if (strings_.erase_window.empty()) {
    shown.cells.fill(kUnknown);
    return;
  }
  out += strings_.erase_window;
  shown.cells.fill(ErasedCell(shown));
  shown.cursor_row = shown.cursor_column = 0;
}

void FrameComposer::ScrollBand(const Scroll& scroll, const ScreenModel& screen, Shown& shown,
                               std::string& out) const {
  // The line that comes in is erased across the whole window. Where the description promises
  // the current background it is black when the window is as wide as the screen; without
  // that promise the row is written in full whatever the colours. A window wider than the
  // screen keeps the terminal's own colours beyond it.
  if (columns_ != kColumns) {
    UseColours(Colours::kDefault, shown, out);
  } else if (strings_.erase_in_colour) {
    UseColours(Colours::kGreyOnBlack, shown, out);
  }
  const int new_row = scroll.up ? scroll.bottom : scroll.top;
  out += strings_.scroll_region(scroll.top, scroll.bottom);
  out += Move(new_row, 0);
  out += scroll.up ? strings_.scroll_band_up : strings_.scroll_band_down;
  shown.cursor_row = new_row;
  shown.cursor_column = 0;
  shown.wrap_pending = false;
  // The region stays set while the frame is drawn, and is set back once at its end: setting
  // it leaves the cursor anywhere, and the new row is best written from where the scroll
  // left the cursor. Not where a character in the last column moves the cursor on at once,
  // which on the band's bottom row would scroll the band.
  shown.region_bottom = scroll.bottom;
  if (strings_.auto_margins && !strings_.margin_glitch) ResetRegion(shown, out);
  const auto row_start = [&shown](int row) { return shown.cells.begin() + CellIndex(row, 0); };
  const std::int16_t scrolled_in = strings_.grey_on_black.empty() ? kBlank : kUnknown;
  if (scroll.up) {
    std::move(row_start(scroll.top + 1), row_start(scroll.bottom + 1), row_start(scroll.top));
  } else {
    std::move_backward(row_start(scroll.top), row_start(scroll.bottom),
                       row_start(scroll.bottom + 1));
  }
  // The line that comes in is erased in the current background on most terminals, but in
  // the terminal's own on some that erase in colour otherwise (kitty as xterm-256color): it
  // is painted like any changed row.
  std::fill(row_start(new_row), row_start(new_row + 1), scrolled_in);
  DrawRow(screen, new_row, shown, out);
}

void FrameComposer::ResetRegion(Shown& shown, std::string& out) const {
  if (shown.region_bottom < 0) return;
  out += strings_.scroll_region(0, rows_ - 1);
  // Where the cursor is after the region is set, the description does not say.
  shown.region_bottom = -1;
  shown.cursor_row = shown.cursor_column = -1;
  shown.wrap_pending = false;
}

std::vector<FrameComposer::Scroll> FrameComposer::ScrollsWorthTrying(
    const ScreenModel& screen) const {
  std::vector<Scroll> scrolls;
  if (!strings_.scroll_region || !strings_.move_cursor) return scrolls;
  // What a row gains when the row below (or above) it moves into its place: what writing the
  // row would cost without the move less what it costs with it, counted as the bytes of the
  // cells to write and a cursor move to each run of them. The rows of a list share the screen
  // with columns that stay put, so a band's rows need not match whole: what did not move with
  // them is written again.
  const int move_bytes = static_cast<int>(Move(kRows / 2, kColumns / 2).size());
  // from: the row of shown_ moved into `row`'s place, or -1 for a row that a scroll erased.
  const std::int16_t erased = ErasedCell(shown_);
  const auto cost = [&](int row, int from) {
    int bytes = 0;
    bool in_run = false;
    for (int column = 0; column < kColumns; ++column) {
      const std::uint8_t wants = screen.At(row + 1, column + 1).byte;
      const bool differs = (from < 0 ? erased : shown_.cells[CellIndex(from, column)]) != wants;
      if (differs) bytes += static_cast<int>(Cp437Utf8Size(wants)) + (in_run ? 0 : move_bytes);
      in_run = differs;
    }
    return bytes;
  };
  std::array<int, kRows> unmoved{};
  for (int row = 0; row < kRows; ++row) unmoved[row] = cost(row, row);
  // A row moved down into the window's last row could leave a character in the cell that
  // cannot be written again.
  const auto writable = [&](const Scroll& scroll) {
    return scroll.up || scroll.bottom < rows_ - 1 || !LastCellUnwritable(rows_ - 1, kColumns - 1);
  };
  for (const bool up : {true, false}) {
    if ((up ? strings_.scroll_band_up : strings_.scroll_band_down).empty()) continue;
    // What each row gains when the row below (or above) it moves into its place.
    std::array<int, kRows> gains{};
    for (int row = up ? 0 : 1; row <= (up ? kRows - 2 : kRows - 1); ++row)
      gains[row] = unmoved[row] - cost(row, up ? row + 1 : row - 1);
    // The run of rows that gains the most in all.
    int best_gain = 0;
    int best_first = 0;
    int best_last = -1;
    int gained = 0;
    int first = 0;
    for (int row = up ? 0 : 1; row <= (up ? kRows - 2 : kRows - 1); ++row) {
      if (gained <= 0) {
        gained = 0;
        first = row;
      }
      gained += gains[row];
      if (gained > best_gain) {
        best_gain = gained;
        best_first = first;
        best_last = row;
      }
    }
    if (best_last < 0) continue;
    // The band also holds the row that the scroll empties. A row at either end that changed
    // otherwise as well (a pointer's row) may be worth taking into the band or leaving out;
    // of these the two that save the most by the same count are composed in full.
    const Scroll band =
        up ? Scroll{best_first, best_last + 1, true} : Scroll{best_first - 1, best_last, false};
    const auto saving = [&](const Scroll& scroll) {
      const int new_row = up ? scroll.bottom : scroll.top;
      int saved = unmoved[new_row] - cost(new_row, -1);
      for (int row = scroll.top; row <= scroll.bottom; ++row)
        if (row != new_row) saved += gains[row];
      return saved -
             static_cast<int>(2 * strings_.scroll_region(scroll.top, scroll.bottom).size() +
                              Move(new_row, 0).size() +
                              (up ? strings_.scroll_band_up : strings_.scroll_band_down).size());
    };
    std::vector<std::pair<int, Scroll>> saving_bands;
    for (const auto& [top, bottom] :
         {std::pair{band.top, band.bottom}, std::pair{band.top - 1, band.bottom},
          std::pair{band.top + 1, band.bottom}, std::pair{band.top, band.bottom - 1},
          std::pair{band.top, band.bottom + 1}}) {
      const Scroll near{top, bottom, up};
      if (top < 0 || bottom >= kRows || top >= bottom || !writable(near)) continue;
      if (const int saved = saving(near); saved > 0) saving_bands.emplace_back(saved, near);
    }
    std::stable_sort(saving_bands.begin(), saving_bands.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    constexpr std::size_t kComposed = 2;
    for (std::size_t i = 0; i < saving_bands.size() && i < kComposed; ++i)
      scrolls.push_back(saving_bands[i].second);
  }
  return scrolls;
}

void FrameComposer::DrawChanges(const ScreenModel& screen, Shown& shown, std::string& out) const {
  for (int row = 0; row < kRows; ++row) DrawRow(screen, row, shown, out);
}

void FrameComposer::DrawRow(const ScreenModel& screen, int row, Shown& shown,
                            std::string& out) const {
  std::int16_t* const shows = &shown.cells[CellIndex(row, 0)];
  std::array<std::uint8_t, kColumns> wants{};
  for (int column = 0; column < kColumns; ++column) {
    wants[column] = screen.At(row + 1, column + 1).byte;
  }
  const auto to_write = [&](int column) {
    return shows[column] != wants[column] && !LastCellUnwritable(row, column);
  };
  // From `end` on the row is blank, and one erase stands for its blanks when that is shorter.
  int end = kColumns;
  if (CanEraseLine()) {
    int blank_from = kColumns;
    while (blank_from > 0 && wants[blank_from - 1] == kBlank) --blank_from;
    std::size_t blanks_to_write = 0;
    for (int column = blank_from; column < kColumns; ++column) {
      if (shows[column] != kBlank) ++blanks_to_write;
    }
    if (blanks_to_write > strings_.clear_to_line_end.size()) end = blank_from;
  }
  int column = 0;
  while (column < end && !to_write(column)) ++column;
  while (column < end) {
    // A run of cells to write: the unchanged ones between two changes are written again
    // where that costs fewer bytes than a move past them.
    int last = column;
    int next = column + 1;
    for (;;) {
      while (next < end && !to_write(next)) ++next;
      if (next >= end) break;
      std::size_t gap_bytes = 0;
      bool gap_writable = true;
      for (int between = last + 1; between < next; ++between) {
        gap_bytes += strings_.glyphs.Size(wants[between]);
        gap_writable = gap_writable && !LastCellUnwritable(row, between);
      }
      if (!gap_writable || (next > last + 1 && gap_bytes > Path(row, last + 1, row, next).size()))
        break;
      last = next++;
    }
    // From where the cursor stands on the row, the cells before the run may be cheaper to
    // write again than a move past them.
    if (shown.cursor_row == row && shown.cursor_column >= 0 && shown.cursor_column < column) {
      std::size_t gap_bytes = 0;
      for (int between = shown.cursor_column; between < column; ++between)
        gap_bytes += strings_.glyphs.Size(wants[between]);
      if (gap_bytes <= Path(row, shown.cursor_column, row, column).size())
        column = shown.cursor_column;
    }
    UseColours(Colours::kGreyOnBlack, shown, out);
    MoveTo(row, column, shown, out, true);
    for (int cell = column; cell <= last; ++cell) {
      strings_.glyphs.Append(wants[cell], out);
      shows[cell] = wants[cell];
    }
    shown.cursor_column = last + 1;
    shown.wrap_pending = false;
    if (shown.cursor_column >= columns_) {
      // At the right margin where the cursor stands depends on the terminal. With the
      // deferred wrap the next character goes to the start of the next row, which spares a
      // move to each row of a frame that writes them all; not on a band's bottom row, where
      // the wrap would scroll the band.
      if (strings_.auto_margins && strings_.margin_glitch && row + 1 < rows_ &&
          row != shown.region_bottom) {
        shown.cursor_row = row + 1;
        shown.cursor_column = 0;
        shown.wrap_pending = true;
      } else {
        shown.cursor_row = shown.cursor_column = -1;
      }
    }
    column = next;
  }
  if (end < kColumns) {
    MoveTo(row, end, shown, out);
    UseColours(Colours::kGreyOnBlack, shown, out);
    out += strings_.clear_to_line_end;
    for (int cell = end; cell < kColumns; ++cell) shows[cell] = kBlank;
  }
  if (LastCellUnwritable(row, kColumns - 1) && shows[kColumns - 1] != wants[kColumns - 1])
    PaintLastCell(wants.data(), row, shown, out);
}

void FrameComposer::PaintLastCell(const std::uint8_t* wants, int row, Shown& shown,
                                  std::string& out) const {
  // The last glyph is written one column early and pushed into the last column by the one
  // inserted before it: the cursor never passes the last column, so nothing scrolls.
  const bool by_mode = strings_.insert_one.empty();
  if (by_mode && (strings_.insert_mode_on.empty() || strings_.insert_mode_off.empty())) return;
  constexpr int kBeforeLast = kColumns - 2;
  MoveTo(row, kBeforeLast, shown, out);
  UseColours(Colours::kGreyOnBlack, shown, out);
  AppendCp437Utf8(wants[kColumns - 1], out);
  shown.cursor_column = kColumns - 1;
  MoveTo(row, kBeforeLast, shown, out);
  out += by_mode ? strings_.insert_mode_on : strings_.insert_one;
  AppendCp437Utf8(wants[kBeforeLast], out);
  if (by_mode) out += strings_.insert_mode_off;
  shown.cells[CellIndex(row, kBeforeLast)] = wants[kBeforeLast];
  shown.cells[CellIndex(row, kColumns - 1)] = wants[kColumns - 1];
  shown.cursor_column = kColumns - 1;
}

const std::string& FrameComposer::Move(int row, int column) const {
  std::string& move = moves_[{row, column}];
  if (move.empty() && strings_.move_cursor) move = strings_.move_cursor(row, column);
  return move;
}

std::string FrameComposer::Path(int from_row, int from_column, int row, int column,
                                int region_bottom) const {
  std::string best = Move(row, column);
  if (from_row < 0 || from_column < 0) return best;
  if (from_row == row && from_column == column) return {};
  const auto consider = [&best](const std::string& way) {
    if (!way.empty() && way.size() < best.size()) best = way;
  };
  constexpr int kMostRepeats = 4;
  if (row == from_row) {
    consider(Filled(column_moves_, column, strings_.move_to_column));
    if (column > from_column) {
      consider(Filled(right_moves_, column - from_column, strings_.cursor_right_by));
    } else if (!strings_.back_one.empty() && from_column - column <= kMostRepeats) {
      consider(Repeated(strings_.back_one, from_column - column));
    }
    if (column == 0) consider(strings_.to_line_start);
  } else if (column == from_column) {
    consider(Filled(row_moves_, row, strings_.move_to_row));
  }
  // Down to the start of a row below: the line feed never scrolls, for the cursor never goes
  // down from the window's last row, nor out of a band's region.
  const bool leaves_region = region_bottom >= 0 && from_row <= region_bottom && row > region_bottom;
  if (column == 0 && row > from_row && row - from_row <= kMostRepeats && !leaves_region &&
      !strings_.to_line_start.empty() && !strings_.line_down.empty()) {
    consider(strings_.to_line_start + Repeated(strings_.line_down, row - from_row));
  }
  return best;
}

void FrameComposer::MoveTo(int row, int column, Shown& shown, std::string& out,
                           bool to_write) const {
  // A pending wrap takes a character where the cursor is said to be, and nothing else.
  if (shown.wrap_pending && to_write && shown.cursor_row == row && shown.cursor_column == column)
    return;
  if (shown.wrap_pending) shown.cursor_row = shown.cursor_column = -1;
  shown.wrap_pending = false;
  if (shown.cursor_row == row && shown.cursor_column == column) return;
  out += Path(shown.cursor_row, shown.cursor_column, row, column, shown.region_bottom);
  shown.cursor_row = row;
  shown.cursor_column = column;
}

void FrameComposer::UseColours(Colours colours, Shown& shown, std::string& out) const {
  if (strings_.grey_on_black.empty() || shown.colours == colours) return;
  // Nothing of ours to take back while the colours are still the terminal's own.
  if (colours == Colours::kDefault && shown.colours == Colours::kUnknown) return;
  out += colours == Colours::kGreyOnBlack ? strings_.grey_on_black : strings_.default_colours;
  shown.colours = colours;
  // Nothing but a character may come between a pending wrap and the character it wraps.
  if (shown.wrap_pending) shown.cursor_row = shown.cursor_column = -1;
  shown.wrap_pending = false;
}

void FrameComposer::ShowCursor(int visibility, std::string& out) {
  if (visibility == visibility_) return;
  // cvvis may only change the cursor's shape (tmux, screen): it does not undo civis.
  if (visibility == 2 && visibility_ != 1 && strings_.cursor_very_visible != strings_.cursor_shown)
    out += strings_.cursor_shown;
  out += visibility == 0   ? strings_.cursor_hidden
         : visibility == 2 ? strings_.cursor_very_visible
                           : strings_.cursor_shown;
  visibility_ = visibility;
}

bool FrameComposer::CanEraseLine() const {
  // The erase reaches the window's right edge, which must be the screen's, and it must leave
  // black: through the current background, or on a terminal without colours.
  return !strings_.clear_to_line_end.empty() && columns_ == kColumns &&
         (strings_.grey_on_black.empty() || strings_.erase_in_colour);
}

bool FrameComposer::LastCellUnwritable(int row, int column) const {
  // A character in the window's bottom-right cell scrolls the whole window on a terminal that
  // moves the cursor on at once; such a cell is only ever erased.
  return row == rows_ - 1 && column == columns_ - 1 && strings_.auto_margins &&
         !strings_.margin_glitch;
}

std::int16_t FrameComposer::ErasedCell(const Shown& shown) const {
  if (strings_.grey_on_black.empty()) return kBlank;
  return strings_.erase_in_colour && shown.colours == Colours::kGreyOnBlack ? kBlank : kUnknown;
}

}  // namespace murvo

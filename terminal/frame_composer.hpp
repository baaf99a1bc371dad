#pragma once
// The bytes of a frame: what turns the terminal's window from what it shows into the
// program's 80x25 screen, composed in full before anything is sent, so that a frame leaves in
// one write and arrives whole. Only the cells that differ are sent, with the terminal's own
// means of saying less: a cursor move over unchanged cells, erase to the end of a line, a band
// of rows scrolled by one line, a row written to its last column run on into the next. Pure:
// the terminal's strings come in already expanded from its description, and the bytes go out
// through the caller.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/devices.hpp"
#include "console/screen_model.hpp"
#include "terminal/glyph_encoding.hpp"

namespace murvo {

// What the composer may send, from the terminal's description with its padding expanded.
// A string the description lacks is empty, and so is a function.
struct TerminalStrings {
  // cup: to a row and column counted from 0.
  std::function<std::string(int row, int column)> move_cursor;
  // Cheaper moves where the cursor's place is known: hpa, vpa, cuf (by so many columns),
  // cr, cud1 and cub1.
  std::function<std::string(int column)> move_to_column;
  std::function<std::string(int row)> move_to_row;
  std::function<std::string(int columns)> cursor_right_by;
  std::string to_line_start;
  std::string line_down;
  std::string back_one;
  // csr: only rows top..bottom (from 0, both included) scroll.
  std::function<std::string(int top, int bottom)> scroll_region;
  std::string scroll_band_up;       // ind: on the region's bottom row, its rows move up a line
  std::string scroll_band_down;     // ri: on its top row, they move down a line
  std::string erase_window;         // clear: every cell blank, the cursor home
  std::string clear_to_line_end;    // el
  std::string grey_on_black;        // setaf 7 then setab 0; empty without colours
  std::string default_colours;      // op, or sgr0 where there is no op
  std::string attributes_off;       // sgr0
  std::string cursor_hidden;        // civis
  std::string cursor_shown;         // cnorm
  std::string cursor_very_visible;  // cvvis, or cnorm where there is none
  std::string insert_one;           // ich1, or ich for one: a blank in, the rest moved right
  std::string insert_mode_on;       // smir
  std::string insert_mode_off;      // rmir
  std::string normal_characters;    // enacs then rmacs: the normal character set in use
  bool erase_in_colour = false;     // bce: what is erased takes the current background
  bool auto_margins = false;        // am: a character in the last column moves the cursor on
  bool margin_glitch = false;       // xenl: ...only when the next character comes
  GlyphEncoding glyphs;             // each screen byte's bytes in the terminal's character set
};

class FrameComposer {
 public:
  explicit FrameComposer(TerminalStrings strings);

  // The window's size. A change makes the next frame clear the window and draw it all.
  void SetWindowSize(int rows, int columns);
  // What the terminal shows is unknown (at the start, after a stop): the next frame clears
  // the window and draws everything, the colours and the cursor's visibility included.
  void Forget();

  // The bytes that bring `screen` to a window of at least 80x25, at its top-left, with the
  // cursor hidden or shown in the shape asked for where the screen's cursor stands. Empty
  // when the window already shows it. The screen's colours stay set after it: nothing else
  // writes to the terminal between frames, and the terminal gets its own colours back where
  // it is handed back (Leave, Notice).
  std::string Frame(const ScreenModel& screen, CursorShape cursor);
  // The lines from the window's top-left in the terminal's own colours, cut to its width,
  // the cursor hidden; for a window too small for the screen. Empty when the window shows
  // them already.
  std::string Notice(const std::vector<std::string>& lines);
  // What gives the terminal back: its own colours and the normal cursor, at row and column
  // `at` (from 1).
  std::string Leave(ScreenPos at);

 private:
  // What each cell of the window's top-left 80x25 shows: a code page 437 byte, or kUnknown.
  static constexpr std::int16_t kUnknown = -1;
  using Cells = std::array<std::int16_t, std::size_t{ScreenModel::kRows} * ScreenModel::kColumns>;
  enum class Colours { kUnknown, kDefault, kGreyOnBlack };
  // Everything a frame changes, so that ways of composing one can be tried side by side.
  struct Shown {
    Cells cells{};
    Colours colours = Colours::kUnknown;
    int cursor_row = -1;  // -1: unknown
    int cursor_column = -1;
    // The cursor waits at the right margin of the row above (auto margins with the deferred
    // wrap): a character goes to cursor_row, cursor_column, but any other string finds the
    // cursor somewhere else.
    bool wrap_pending = false;
    // While a scrolled band's region is still set, its bottom row: a line feed or a wrap there
    // scrolls the band. -1: the region is the whole window.
    int region_bottom = -1;
  };
  struct Scroll {
    int top = 0;
    int bottom = 0;
    bool up = true;  // the band's rows move up a line (its bottom row is new)
  };

  void ClearWindow(Shown& shown, std::string& out) const;
  // What an earlier program may have left set, taken back with the terminal's own strings.
  void ResetModes(std::string& out) const;
  void ScrollBand(const Scroll& scroll, const ScreenModel& screen, Shown& shown,
                  std::string& out) const;
  void ResetRegion(Shown& shown, std::string& out) const;
  void DrawChanges(const ScreenModel& screen, Shown& shown, std::string& out) const;
  void DrawRow(const ScreenModel& screen, int row, Shown& shown, std::string& out) const;
  // `to_write`: a character follows at once, which a pending wrap takes to the next row.
  void MoveTo(int row, int column, Shown& shown, std::string& out, bool to_write = false) const;
  // The move to a cell of the screen, made once: filling in and expanding a move is far
  // dearer than composing the rest of a frame.
  const std::string& Move(int row, int column) const;
  // The shortest way from one cell to another: the move to it, or one from where the cursor
  // stands (from_row -1: unknown), never by a line feed out of a band's region.
  std::string Path(int from_row, int from_column, int row, int column,
                   int region_bottom = -1) const;
  void UseColours(Colours colours, Shown& shown, std::string& out) const;
  void ShowCursor(int visibility, std::string& out);
  std::vector<Scroll> ScrollsWorthTrying(const ScreenModel& screen) const;
  bool CanEraseLine() const;
  bool LastCellUnwritable(int row, int column) const;
  void PaintLastCell(const std::uint8_t* wants, int row, Shown& shown, std::string& out) const;
  // What a cell shows once erased: a blank, or kUnknown where the erase leaves the
  // terminal's own background rather than black.
  std::int16_t ErasedCell(const Shown& shown) const;

  TerminalStrings strings_;
  int rows_ = 0;
  int columns_ = 0;
  bool known_ = false;  // false: shown_.cells mean nothing, the next frame draws everything
  Shown shown_;
  int visibility_ = -1;              // 0 hidden, 1 normal, 2 very visible, -1 unknown
  std::vector<std::string> notice_;  // the notice the window shows, if it shows one
  // By row and column: a frame uses few of the 2000.
  mutable std::map<std::pair<int, int>, std::string> moves_;
  mutable std::vector<std::string> column_moves_;
  mutable std::vector<std::string> row_moves_;
  mutable std::vector<std::string> right_moves_;
};

}  // namespace murvo

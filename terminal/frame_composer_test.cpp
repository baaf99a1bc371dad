#include "terminal/frame_composer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "text/cp437.hpp"

namespace murvo {
namespace {

// A small terminal that understands the strings below, the way xterm and tmux act on them:
// what the user would see after the composer's bytes.
enum class Insert { kNone, kCharacter, kMode };
struct Language {
  const char* name;
  bool colours;
  bool erase_in_colour;
  bool margin_glitch;
  Insert insert;
  // What tmux and screen do: the very visible cursor is a shape that does not show a hidden
  // cursor; xterm's shows it.
  bool shape_only_very_visible;
  // What kitty does under xterm's description: a scroll brings in lines of its own
  // background, though erases take the current one.
  bool scroll_fills_default;
};

TerminalStrings StringsFor(const Language& language) {
  TerminalStrings strings;
  strings.move_cursor = [](int row, int column) {
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  strings.move_to_column = [](int column) { return "\033[" + std::to_string(column + 1) + "G"; };
  strings.move_to_row = [](int row) { return "\033[" + std::to_string(row + 1) + "d"; };
  strings.cursor_right_by = [](int columns) { return "\033[" + std::to_string(columns) + "C"; };
  strings.to_line_start = "\r";
  strings.line_down = "\n";
  strings.back_one = "\b";
  strings.scroll_region = [](int top, int bottom) {
    return "\033[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
  };
  strings.scroll_band_up = "\033D";
  strings.scroll_band_down = "\033M";
  strings.erase_window = "\033[H\033[2J";
  strings.clear_to_line_end = "\033[K";
  strings.attributes_off = "\033[m";
  if (language.colours) {
    strings.grey_on_black = "\033[37m\033[40m";
    strings.default_colours = "\033[39;49m";
  }
  strings.cursor_hidden = "\033[?25l";
  strings.cursor_shown =
      language.shape_only_very_visible ? "\033[34h\033[?25h" : "\033[?12l\033[?25h";
  strings.cursor_very_visible = language.shape_only_very_visible ? "\033[34l" : "\033[?12;25h";
  if (language.insert == Insert::kCharacter) strings.insert_one = "\033[1@";
  if (language.insert == Insert::kMode) strings.insert_mode_on = "\033[4h";
  strings.insert_mode_off = "\033[4l";
  strings.normal_characters = "\033(B";
  strings.erase_in_colour = language.erase_in_colour;
  strings.auto_margins = true;
  strings.margin_glitch = language.margin_glitch;
  return strings;
}

class Terminal {
 public:
  struct Cell {
    char32_t glyph = U'?';  // what a shell left there
    bool grey_on_black = false;
    bool reverse = false;
  };

  Terminal(const Language& language, int rows, int columns)
      : language_(language),
        rows_(rows),
        columns_(columns),
        cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)),
        bottom_(rows - 1) {}

  void Apply(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      if (bytes[at] == '\033') {
        // ESC D, ESC M, ESC ( and a set, or ESC [ with an optional "?", numbers and ";", and
        // a final byte.
        std::size_t end = at + 1;
        if (end < bytes.size() && bytes[end] == '(') {
          ++end;
        } else if (end < bytes.size() && bytes[end] == '[') {
          ++end;
          while (end < bytes.size() && std::strchr("?0123456789;", bytes[end]) != nullptr) ++end;
          ASSERT_LT(end, bytes.size()) << "cut short: " << bytes.substr(at);
          ASSERT_TRUE(bytes[end] >= '@' && bytes[end] <= '~') << "unknown: " << bytes.substr(at, 8);
        } else {
          ASSERT_LT(end, bytes.size()) << "cut short: " << bytes.substr(at);
          ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(bytes[end])))
              << "unknown: " << bytes.substr(at, 8);
        }
        Sequence(bytes.substr(at, end + 1 - at));
        at = end + 1;
        continue;
      }
      if (bytes[at] == '\r' || bytes[at] == '\b') {
        pending_wrap_ = false;
        column_ = bytes[at] == '\r' ? 0 : std::max(column_ - 1, 0);
        ++at;
        continue;
      }
      if (bytes[at] == '\n') {
        Index(true);
        ++at;
        continue;
      }
      const auto lead = static_cast<unsigned char>(bytes[at]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
      char32_t glyph = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
      for (std::size_t i = 1; i < length; ++i) glyph = (glyph << 6) | (bytes[at + i] & 0x3F);
      Put(glyph);
      at += length;
    }
  }

  const Cell& At(int row, int column) const { return cells_[row * columns_ + column]; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool grey_on_black() const { return grey_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool cursor_very_visible() const { return cursor_very_visible_; }
  // Scrolls of the whole window that a character or a line feed made.
  int full_scrolls() const { return full_scrolls_; }

 private:
  void Sequence(const std::string& whole) {
    // Asked for, a scroll of the whole window is a band like any other.
    if (whole == "\033D") return Index(true, true);
    if (whole == "\033M") return Index(false, true);
    if (whole[1] == '(') return void(line_drawing_ = whole[2] == '0');
    ASSERT_EQ(whole[1], '[') << "unknown: " << whole.substr(1);
    const bool private_mark = whole[2] == '?';
    const std::string numbers =
        whole.substr(private_mark ? 3 : 2, whole.size() - (private_mark ? 4 : 3));
    const char final = whole.back();
    std::vector<int> values;
    std::size_t start = 0;
    while (start <= numbers.size() && !numbers.empty()) {
      const std::size_t end = numbers.find(';', start);
      values.push_back(std::stoi(numbers.substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (final == 'h' || final == 'l') {
      for (const int mode : values) Mode(private_mark, mode, final == 'h');
      return;
    }
    pending_wrap_ = false;
    switch (final) {
      case 'H':
        row_ = values.empty() ? 0 : values[0] - 1;
        column_ = values.size() < 2 ? 0 : values[1] - 1;
        break;
      case 'G':
        column_ = values[0] - 1;
        break;
      case 'd':
        row_ = values[0] - 1;
        break;
      case 'C':
        column_ = std::min(column_ + values[0], columns_ - 1);
        break;
      case 'J':
        for (Cell& cell : cells_) cell = Erased();
        break;
      case 'K':
        for (int column = column_; column < columns_; ++column) Set(row_, column, Erased());
        break;
      case 'r':
        top_ = values[0] - 1;
        bottom_ = values[1] - 1;
        row_ = column_ = 0;
        break;
      case '@':
        for (int column = columns_ - 1; column >= column_ + values[0]; --column)
          Set(row_, column, At(row_, column - values[0]));
        for (int column = column_; column < std::min(column_ + values[0], columns_); ++column)
          Set(row_, column, Erased());
        break;
      case 'm':
        if (values.empty()) values.push_back(0);
        for (const int value : values) {
          if (value == 0) reverse_ = grey_foreground_ = black_background_ = false;
          if (value == 7) reverse_ = true;
          if (value == 37 || value == 39) grey_foreground_ = value == 37;
          if (value == 40 || value == 49) black_background_ = value == 40;
        }
        grey_ = grey_foreground_ && black_background_;
        break;
      default:
        FAIL() << "unexpected sequence " << whole.substr(1);
    }
  }

  void Mode(bool private_mark, int mode, bool set) {
    if (private_mark && mode == 25) cursor_visible_ = set;
    if (private_mark && mode == 12) cursor_very_visible_ = set;
    if (!private_mark && mode == 34) cursor_very_visible_ = !set;
    if (!private_mark && mode == 4) insert_mode_ = set;
  }

  void Put(char32_t glyph) {
    if (pending_wrap_) {
      pending_wrap_ = false;
      column_ = 0;
      Index(true);
    }
    // The DEC set draws the lower-case letters as lines.
    if (line_drawing_ && glyph >= U'a' && glyph <= U'z') glyph += 0x2500;
    if (insert_mode_) {
      for (int column = columns_ - 1; column > column_; --column)
        Set(row_, column, At(row_, column - 1));
    }
    Set(row_, column_, Cell{glyph, grey_, reverse_});
    if (column_ + 1 < columns_) {
      ++column_;
    } else if (language_.margin_glitch) {
      pending_wrap_ = true;
    } else {
      column_ = 0;
      Index(true);
    }
  }

  void Index(bool forward, bool asked = false) {
    pending_wrap_ = false;
    if (forward && row_ != bottom_) return void(row_ = std::min(row_ + 1, rows_ - 1));
    if (!forward && row_ != top_) return void(row_ = std::max(row_ - 1, 0));
    if (top_ == 0 && bottom_ == rows_ - 1 && !asked) ++full_scrolls_;
    for (int step = 0; step < bottom_ - top_; ++step) {
      const int to = forward ? top_ + step : bottom_ - step;
      for (int column = 0; column < columns_; ++column)
        Set(to, column, At(forward ? to + 1 : to - 1, column));
    }
    for (int column = 0; column < columns_; ++column) {
      Set(forward ? bottom_ : top_, column,
          language_.scroll_fills_default ? Cell{U' ', false} : Erased());
    }
  }

  Cell Erased() const { return Cell{U' ', language_.erase_in_colour && grey_}; }
  void Set(int row, int column, Cell cell) { cells_[row * columns_ + column] = cell; }

  Language language_;
  int rows_;
  int columns_;
  std::vector<Cell> cells_;
  int row_ = 0;
  int column_ = 0;
  int top_ = 0;
  int bottom_;
  bool grey_ = false;
  bool grey_foreground_ = false;
  bool black_background_ = false;
  bool pending_wrap_ = false;
  bool reverse_ = false;
  bool insert_mode_ = false;
  bool line_drawing_ = false;
  bool cursor_visible_ = true;
  bool cursor_very_visible_ = false;
  int full_scrolls_ = 0;
};

constexpr Language kLanguages[] = {
    {"tmux-like", true, true, true, Insert::kCharacter, true, false},
    {"no-bce", true, false, true, Insert::kNone, false, false},
    {"no-colours", false, false, true, Insert::kNone, false, false},
    {"no-margin-glitch", true, true, false, Insert::kNone, false, false},
    {"kitty-like", true, true, true, Insert::kNone, false, true},
    {"ansi-like", true, false, false, Insert::kCharacter, false, false},
    {"ansi-like-insert-mode", true, false, false, Insert::kMode, false, false},
};

ScreenModel ScreenOf(const std::vector<std::string>& rows) {
  ScreenModel screen;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int column = 0; column < static_cast<int>(rows[row].size()); ++column) {
      screen.MoveCursor(row + 1, column + 1);
      screen.WriteGlyph(static_cast<std::uint8_t>(rows[row][column]));
    }
  }
  screen.MoveCursor(1, 1);
  return screen;
}

// The window must show the screen at its top-left, every cell grey on black where the
// terminal has colours, the rest of the window untouched by them, and the cursor as asked.
// The colours may stay the screen's between frames: nothing else writes then.
void ExpectShows(const Terminal& terminal, const Language& language, const ScreenModel& screen,
                 CursorShape cursor, int rows, int columns, const std::string& context) {
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Terminal::Cell& cell = terminal.At(row, column);
      if (row >= ScreenModel::kRows || column >= ScreenModel::kColumns) {
        ASSERT_FALSE(cell.grey_on_black) << context << " outside at " << row << "," << column;
        continue;
      }
      ASSERT_EQ(cell.glyph, Cp437Glyph(screen.At(row + 1, column + 1).byte))
          << context << " at " << row + 1 << "," << column + 1;
      ASSERT_EQ(cell.grey_on_black, language.colours)
          << context << " colours at " << row + 1 << "," << column + 1;
      ASSERT_FALSE(cell.reverse) << context << " reverse at " << row + 1 << "," << column + 1;
    }
  }
  EXPECT_EQ(terminal.full_scrolls(), 0) << context;
  if (cursor == CursorShape::kHidden) {
    EXPECT_FALSE(terminal.cursor_visible()) << context;
  } else {
    EXPECT_TRUE(terminal.cursor_visible()) << context;
    EXPECT_EQ(terminal.cursor_very_visible(), cursor == CursorShape::kHalfBlock) << context;
    EXPECT_EQ(terminal.cursor_row() + 1, screen.cursor().row) << context;
    EXPECT_EQ(terminal.cursor_column() + 1, screen.cursor().column) << context;
  }
}

// Random screens, and screens made from the last by moving a band of rows by one line, as
// the lists do: after each frame the window shows exactly the screen.
TEST(FrameComposerTest, EveryFrameBringsTheWindowToTheScreen) {
  const std::uint8_t kGlyphs[] = {' ', ' ', ' ', 'A', 'z', 0xC4, 0xAF, 0xDB, 0};
  for (const Language& language : kLanguages) {
    for (const auto& [rows, columns] : {std::pair{25, 80}, std::pair{30, 100}}) {
      std::mt19937 random(7);
      const auto any = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
      };
      FrameComposer composer(StringsFor(language));
      composer.SetWindowSize(rows, columns);
      composer.Forget();
      Terminal terminal(language, rows, columns);
      std::vector<std::string> text(ScreenModel::kRows, std::string(ScreenModel::kColumns, ' '));
      for (int frame = 0; frame < 120; ++frame) {
        const int kind = any(4);
        if (kind == 0) {
          for (int changes = any(40); changes > 0; --changes)
            text[any(25)][any(80)] = static_cast<char>(kGlyphs[any(9)]);
        } else if (kind == 1 || kind == 2) {
          const int top = any(10);
          const int bottom = 15 + any(10);
          if (kind == 1) {
            text.erase(text.begin() + top);
            text.insert(text.begin() + bottom, std::string(80, static_cast<char>(kGlyphs[any(9)])));
          } else {
            text.erase(text.begin() + bottom);
            text.insert(text.begin() + top, std::string(80, 'x'));
          }
          // A list's scroll comes with other changes: its pointer, a column beside it.
          for (int changes = any(2) * any(12); changes > 0; --changes)
            text[any(25)][any(80)] = static_cast<char>(kGlyphs[any(9)]);
        } else {
          text[any(25)].assign(80, ' ');
        }
        // Nothing can be written safely into the bottom-right cell of a window that
        // scrolls when it is written.
        if (!language.margin_glitch && language.erase_in_colour && rows == 25 && columns == 80)
          text[24][79] = ' ';
        ScreenModel screen = ScreenOf(text);
        const CursorShape cursor = static_cast<CursorShape>(any(3));
        screen.MoveCursor(1 + any(25), 1 + any(80));
        terminal.Apply(composer.Frame(screen, cursor));
        const std::string context = std::string(language.name) + " " + std::to_string(columns) +
                                    "x" + std::to_string(rows) + " frame " + std::to_string(frame);
        ExpectShows(terminal, language, screen, cursor, rows, columns, context);
        if (HasFatalFailure()) return;
        EXPECT_EQ(composer.Frame(screen, cursor), "") << context << ": the same frame again";
      }
      // Handed back, the terminal has its own colours again.
      terminal.Apply(composer.Leave(ScreenPos{1, 1}));
      EXPECT_FALSE(terminal.grey_on_black()) << language.name;
    }
  }
}

// An earlier program may leave reverse video, a scroll region, insert mode and the line
// drawing set on: every full clear (the first frame, after a stop, after a resize) takes them
// back, and the frames after it, partial ones included, show the screen.
TEST(FrameComposerTest, StateLeftByAnotherProgramIsTakenBack) {
  const std::string kLeftBehind = "\033[7m\033[5;10r\033[4h\033(0";
  std::vector<std::string> text;
  text.reserve(ScreenModel::kRows);
  for (int row = 0; row < ScreenModel::kRows; ++row)
    text.push_back("  entry " + std::to_string(row) + " of the menu");
  std::vector<std::string> moved = text;
  moved[2][0] = static_cast<char>(0xAF);
  moved[12] = "  another entry";
  std::vector<std::string> scrolled = moved;
  scrolled.erase(scrolled.begin() + 3);
  scrolled.insert(scrolled.begin() + 20, "  scrolled in");
  for (const Language& language : kLanguages) {
    for (const char* clear : {"first", "after a stop", "after a resize"}) {
      const std::string context = std::string(language.name) + ", " + clear;
      FrameComposer composer(StringsFor(language));
      composer.SetWindowSize(25, 80);
      composer.Forget();
      Terminal terminal(language, 25, 80);
      if (std::string(clear) != "first")
        terminal.Apply(composer.Frame(ScreenOf(text), CursorShape::kHidden));
      if (std::string(clear) == "after a stop") composer.Forget();
      if (std::string(clear) == "after a resize") {
        composer.SetWindowSize(30, 100);
        composer.SetWindowSize(25, 80);
      }
      terminal.Apply(kLeftBehind);
      for (const auto& screen : {text, moved, scrolled}) {
        terminal.Apply(composer.Frame(ScreenOf(screen), CursorShape::kUnderline));
        ExpectShows(terminal, language, ScreenOf(screen), CursorShape::kUnderline, 25, 80, context);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// After a hidden cursor (a list, the small-window notice) the half block of insert mode is
// shown, on terminals whose very visible cursor is only a shape too.
TEST(FrameComposerTest, AVeryVisibleCursorIsShownAfterAHiddenOne) {
  for (const Language& language : kLanguages) {
    FrameComposer composer(StringsFor(language));
    composer.SetWindowSize(25, 80);
    composer.Forget();
    Terminal terminal(language, 25, 80);
    const ScreenModel screen = ScreenOf({"  New (0-32767): 7"});
    terminal.Apply(composer.Frame(screen, CursorShape::kHidden));
    terminal.Apply(composer.Frame(screen, CursorShape::kHalfBlock));
    ExpectShows(terminal, language, screen, CursorShape::kHalfBlock, 25, 80, language.name);
    terminal.Apply(composer.Notice({"too small"}));
    terminal.Apply(composer.Frame(screen, CursorShape::kHalfBlock));
    ExpectShows(terminal, language, screen, CursorShape::kHalfBlock, 25, 80,
                std::string(language.name) + " after the notice");
  }
}

// The bottom-right cell of a terminal that scrolls as soon as it is written is painted by
// inserting the cell before it, where the terminal can insert; a scroll brings in a row
// painted in the screen's colours even where the terminal fills it with its own.
TEST(FrameComposerTest, EveryCellIsPaintedInTheScreensColours) {
  std::vector<std::string> text;
  text.reserve(ScreenModel::kRows);
  for (int row = 0; row < ScreenModel::kRows; ++row)
    text.push_back("  WEAPON " + std::to_string(row));
  text[24] = std::string(79, '-') + "+";
  for (const Language& language : kLanguages) {
    FrameComposer composer(StringsFor(language));
    composer.SetWindowSize(25, 80);
    composer.Forget();
    Terminal terminal(language, 25, 80);
    if (!language.margin_glitch && language.insert == Insert::kNone) text[24].back() = ' ';
    terminal.Apply(composer.Frame(ScreenOf(text), CursorShape::kHidden));
    ExpectShows(terminal, language, ScreenOf(text), CursorShape::kHidden, 25, 80, language.name);
    for (const bool down_key : {true, false}) {
      std::vector<std::string> moved = text;
      if (down_key) {
        moved.erase(moved.begin() + 2);
        moved.insert(moved.begin() + 21, "  WEAPON NEW");
      } else {
        moved.erase(moved.begin() + 21);
        moved.insert(moved.begin() + 2, "  WEAPON NEW");
      }
      terminal.Apply(composer.Frame(ScreenOf(moved), CursorShape::kHidden));
      ExpectShows(terminal, language, ScreenOf(moved), CursorShape::kHidden, 25, 80,
                  std::string(language.name) + (down_key ? " down" : " up"));
      terminal.Apply(composer.Frame(ScreenOf(text), CursorShape::kHidden));
    }
  }
}

TEST(FrameComposerTest, AListThatMovesByOneRowIsScrolledNotRedrawn) {
  const Language& language = kLanguages[0];
  std::vector<std::string> text;
  text.reserve(ScreenModel::kRows);
  for (int row = 0; row < ScreenModel::kRows; ++row)
    text.push_back("  WEAPON " + std::to_string(row) + std::string(60, '-'));
  for (const bool down_key : {true, false}) {
    FrameComposer composer(StringsFor(language));
    composer.SetWindowSize(25, 80);
    composer.Forget();
    Terminal terminal(language, 25, 80);
    terminal.Apply(composer.Frame(ScreenOf(text), CursorShape::kHidden));
    std::vector<std::string> moved = text;
    if (down_key) {
      moved.erase(moved.begin() + 2);
      moved.insert(moved.begin() + 21, "  WEAPON NEW");
    } else {
      moved.erase(moved.begin() + 21);
      moved.insert(moved.begin() + 2, "  WEAPON NEW");
    }
    const std::string bytes = composer.Frame(ScreenOf(moved), CursorShape::kHidden);
    terminal.Apply(bytes);
    ExpectShows(terminal, language, ScreenOf(moved), CursorShape::kHidden, 25, 80, "scroll");
    EXPECT_NE(bytes.find("\033[3;22r"), std::string::npos) << bytes;
    EXPECT_LT(bytes.size(), 80u) << "one new row and the scroll, not 20 rows";
  }
}

// What a key costs on a slow link: each frame below sends its changes and nothing else,
// the moves that spare bytes included (a colour set once and kept, a band scrolled with the
// pointer's row in it and its new row written from where the scroll left the cursor, a band
// beside a column that did not move, rows run on at the margin).
TEST(FrameComposerTest, AFrameSendsLittleMoreThanItsChanges) {
  const Language& no_bce = kLanguages[1];
  const std::vector<std::string> names = {
      "Alfa",  "Bravo", "Charlie", "Delta", "Echo",   "Foxtrot", "Golf",
      "Hotel", "India", "Juliett", "Kilo",  "Lima",   "Mike",    "November",
      "Oscar", "Papa",  "Quebec",  "Romeo", "Sierra", "Tango",   "Uniform"};
  // The option list: its fields move by a row, the weapon column beside them does not.
  const auto options = [&names](int first) {
    std::vector<std::string> rows(ScreenModel::kRows);
    rows[0] = "  WEAPONS:";
    for (int row = 2; row < 22; ++row) {
      const std::string pointer = row == 2 ? "\xAF " : "  ";
      std::string& text = rows[row];
      text = pointer;
      text += names[row - 2];
      text.resize(18, ' ');
      text += pointer;
      text += "Field " + std::to_string(first + row - 2);
      text += "      -" + std::to_string((first + row) * 7919);
    }
    return rows;
  };
  std::vector<std::string> every_cell(ScreenModel::kRows);
  for (int row = 0; row < ScreenModel::kRows; ++row)
    every_cell[row].assign(ScreenModel::kColumns, static_cast<char>('a' + row));
  std::vector<std::string> prompt = {"  Blood", "", "New (0..255): "};
  std::vector<std::string> typed = prompt;
  typed[2] += "7";
  // The cursor stands after the pointer that the Down before drew.
  std::vector<std::string> menu = {"  MurvoEd", "", "\xAF One", "  Two", "  Three"};
  std::vector<std::string> menu_down = {"  MurvoEd", "", "  One", "\xAF Two", "  Three"};
  std::vector<std::string> menu_down_again = {"  MurvoEd", "", "  One", "  Two", "\xAF Three"};
  std::vector<std::string> weapons(ScreenModel::kRows);
  std::vector<std::string> weapons_down(ScreenModel::kRows);
  for (int row = 2; row < 22; ++row) {
    weapons[row] = (row == 2 ? "\xAF " : "  ") + names[row - 2];
    weapons_down[row] = (row == 2 ? "\xAF " : "  ") + names[row - 1];
  }
  const std::string new_row = "  Uniform" + std::string(71, ' ');
  const std::string scroll_to_new_row = "\033[3;22r\033[22;1H\033D";
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> before;  // the frames before it, if any
    std::vector<std::string> after;
    ScreenPos cursor;
    CursorShape shape;
    std::string bytes;                   // exactly these, or, for a long frame, ...
    std::string starts;                  // ...these first
    std::size_t at_most;                 // and no more than so many in all
    const Language* language = nullptr;  // the one without bce, where not told
  };
  // Below a band whose region is still set: neither a line feed nor a wrap may leave it.
  std::vector<std::string> plain = weapons;
  std::vector<std::string> plain_down = weapons_down;
  plain[2] = "  " + names[0];
  plain_down[2] = "  " + names[1];
  std::vector<std::string> weapons_below = plain_down;
  weapons_below[22] = "X";
  std::vector<std::string> weapons_above_y = plain;
  weapons_above_y[22] = "Y";
  std::vector<std::string> weapons_below_y = plain_down;
  weapons_below_y[22] = "Y";
  weapons_below_y[23] = "X";
  // The known state first (attributes, insert mode, scroll region, character set), then the
  // clear.
  const std::string first_frame_start =
      "\033[?25l\033[m\033[4l\033[1;25r\033(B\033[H\033[2J\033[37m\033[40m";
  std::string every_cell_frame = first_frame_start;
  for (const std::string& row : every_cell) every_cell_frame += row;
  const std::vector<Case> cases = {
      {"a typed character", {prompt}, typed, {3, 16}, CursorShape::kUnderline, "7", "", 0},
      {"a pointer down a row",
       {menu, menu_down},
       menu_down_again,
       {1, 1},
       CursorShape::kHidden,
       "\b \r\n\xC2\xBB",
       "",
       0},
      {"a list under a pointer that stays",
       {weapons},
       weapons_down,
       {1, 1},
       CursorShape::kHidden,
       scroll_to_new_row + new_row + "\033[3;1H\xC2\xBB\033[1;25r",
       "",
       0},
      {"a list beside a column that stays",
       {options(1)},
       options(2),
       {1, 1},
       CursorShape::kHidden,
       "",
       "\033[4;22r\033[22;1H\033D",
       360},
      {"a row below a band, after its last column",
       {plain},
       weapons_below,
       {1, 1},
       CursorShape::kHidden,
       "",
       scroll_to_new_row + new_row,
       120},
      {"a row below a band, by a line feed",
       {weapons_above_y},
       weapons_below_y,
       {1, 1},
       CursorShape::kHidden,
       "",
       scroll_to_new_row + "  Uniform",
       80,
       &kLanguages[0]},
      {"a first frame of every cell",
       {},
       every_cell,
       {1, 1},
       CursorShape::kHidden,
       every_cell_frame,
       "",
       0},
  };
  for (const Case& each : cases) {
    const Language& language = each.language != nullptr ? *each.language : no_bce;
    FrameComposer composer(StringsFor(language));
    composer.SetWindowSize(25, 80);
    composer.Forget();
    Terminal terminal(language, 25, 80);
    for (const std::vector<std::string>& rows : each.before) {
      ScreenModel before = ScreenOf(rows);
      before.MoveCursor(each.cursor.row, each.cursor.column - (each.after == typed ? 1 : 0));
      terminal.Apply(composer.Frame(before, each.shape));
    }
    ScreenModel after = ScreenOf(each.after);
    after.MoveCursor(each.cursor.row, each.cursor.column);
    const std::string bytes = composer.Frame(after, each.shape);
    terminal.Apply(bytes);
    ExpectShows(terminal, language, after, each.shape, 25, 80, each.what);
    if (!each.bytes.empty()) {
      EXPECT_EQ(bytes, each.bytes) << each.what;
    }
    if (!each.starts.empty()) {
      EXPECT_EQ(bytes.substr(0, each.starts.size()), each.starts) << each.what;
      EXPECT_LE(bytes.size(), each.at_most) << each.what << ": " << bytes;
      // The region is set back once, at the end.
      EXPECT_EQ(bytes.find("\033[1;25r"), bytes.size() - 7) << each.what;
    }
  }
}

TEST(FrameComposerTest, OnAScreenSizedWindowTheClearPaintsTheBlanks) {
  FrameComposer composer(StringsFor(kLanguages[0]));
  composer.SetWindowSize(25, 80);
  composer.Forget();
  const std::string bytes = composer.Frame(ScreenOf({"  MurvoEd 2.05"}), CursorShape::kHidden);
  EXPECT_EQ(bytes,
            "\033[?25l\033[m\033[4l\033[1;25r\033(B\033[37m\033[40m\033[H\033[2J  MurvoEd 2.05");
}

TEST(FrameComposerTest, TheNoticeIsCutToTheWindowAndSentOnce) {
  const Language& language = kLanguages[0];
  FrameComposer composer(StringsFor(language));
  composer.SetWindowSize(25, 80);
  composer.Forget();
  const ScreenModel screen = ScreenOf({"first row"});
  composer.Frame(screen, CursorShape::kUnderline);
  composer.SetWindowSize(10, 12);
  Terminal small(language, 10, 12);
  const std::vector<std::string> notice = {"MurvoEd needs a window", "This window is 12x10"};
  small.Apply(composer.Notice(notice));
  std::vector<std::string> rows(3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 12; ++column)
      rows[row] += static_cast<char>(small.At(row, column).glyph);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"MurvoEd need", "This window ", "            "}));
  EXPECT_FALSE(small.At(0, 0).grey_on_black);
  EXPECT_FALSE(small.cursor_visible());
  EXPECT_EQ(composer.Notice(notice), "");
  // Large enough again: everything is drawn.
  composer.SetWindowSize(25, 80);
  Terminal large(language, 25, 80);
  large.Apply(composer.Frame(screen, CursorShape::kUnderline));
  ExpectShows(large, language, screen, CursorShape::kUnderline, 25, 80, "after the notice");
}

TEST(FrameComposerTest, LeavingGivesBackColoursAndTheCursor) {
  const Language& language = kLanguages[1];
  FrameComposer composer(StringsFor(language));
  composer.SetWindowSize(25, 80);
  composer.Forget();
  Terminal terminal(language, 25, 80);
  terminal.Apply(composer.Frame(ScreenOf({"text"}), CursorShape::kHidden));
  terminal.Apply(composer.Leave(ScreenPos{10, 3}));
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_FALSE(terminal.cursor_very_visible());
  EXPECT_EQ(terminal.cursor_row(), 9);
  EXPECT_EQ(terminal.cursor_column(), 2);
  EXPECT_FALSE(terminal.grey_on_black());
}

TEST(FrameComposerTest, AfterForgettingEverythingIsSentAgain) {
  FrameComposer composer(StringsFor(kLanguages[0]));
  composer.SetWindowSize(25, 80);
  composer.Forget();
  const ScreenModel screen = ScreenOf({"row one", "row two"});
  const std::string first = composer.Frame(screen, CursorShape::kHalfBlock);
  composer.Forget();
  EXPECT_EQ(composer.Frame(screen, CursorShape::kHalfBlock), first);
}

TEST(FrameComposerTest, GlyphsGoOutInTheTerminalsCharacterSet) {
  TerminalStrings strings = StringsFor(kLanguages[1]);
  strings.glyphs = GlyphEncoding::ForCharacterSet(
      [](char32_t glyph) -> std::optional<std::string> {
        if (glyph > 0xFF) return std::nullopt;
        return std::string(1, static_cast<char>(glyph));
      },
      {"qqll", "\033(0", "\033(B"});
  FrameComposer composer(std::move(strings));
  composer.SetWindowSize(25, 80);
  composer.Forget();
  const std::string frame =
      composer.Frame(ScreenOf({"\xAF \x82", "\xDA\xC4\xC4 \xE0"}), CursorShape::kHidden);
  EXPECT_NE(frame.find("\xBB \xE9"), std::string::npos);
  EXPECT_NE(frame.find("\033(0l\033(B\033(0q\033(B\033(0q\033(B a"), std::string::npos);
  for (const char byte : frame) {
    const auto sent = static_cast<unsigned char>(byte);
    EXPECT_FALSE(sent >= 0x80 && sent <= 0x9F) << "C1 byte " << static_cast<int>(sent);
  }
}

}  // namespace
}  // namespace murvo

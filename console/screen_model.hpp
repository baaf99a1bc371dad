#pragma once
// The 80x25 text screen as plain data: every placement, wrapping and scrolling rule that the
// screens depend on lives here, apart from any terminal.
#include <array>
#include <cstdint>
#include <string>

#include "fileio/byte_string.hpp"

namespace murvo {

inline constexpr std::uint8_t kLightGreyOnBlack = 7;

struct Cell {
  std::uint8_t byte = ' ';
  std::uint8_t attribute = kLightGreyOnBlack;
  bool operator==(const Cell&) const = default;
};

struct ScreenPos {
  int row = 1;     // 1..25
  int column = 1;  // 1..80, or 81 for "past the end of the row"
  bool operator==(const ScreenPos&) const = default;
};

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kLastScrollingRow = 24;

  ScreenModel();

  // Blanks every cell, row 25 included, and homes the cursor.
  void Clear();
  // Places the cursor; false (and no change) for a position off the screen.
  bool MoveCursor(int row, int column);
  // Cursor placement without the range check, for the line editor, which only ever places
  // the cursor where it has written. Column 81 is allowed.
  void SetCursor(ScreenPos pos);
  ScreenPos cursor() const { return cursor_; }

  // Writes one byte by the console's rule: control bytes act, every other byte is a glyph.
  void WriteByte(std::uint8_t byte);
  // Writes one byte as its glyph, whatever it is (the echo of typed characters).
  void WriteGlyph(std::uint8_t byte);
  // Writes every byte of the text by WriteByte, without a newline and without the fit rule.
  void Write(ByteView text);
  // The fit rule, the text and a newline.
  void PrintLine(ByteView text);
  // Column 1 of the next row; on rows 24 and 25 rows 1..24 scroll up instead.
  void Newline();

  // Standard-output writes of the failure report: CR to column 1, LF one row down, and a
  // full-screen scroll when LF comes on the last row.
  void WriteTeletype(std::uint8_t byte);

  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  // The row's 80 bytes as stored (byte 0 stays 0).
  ByteString RowBytes(int row) const;
  // How often rows 1..24 (or, by the failure report, 1..25) have scrolled; lets a caller that
  // remembers a place on the screen follow it when the screen moves.
  std::uint64_t scroll_count() const { return scroll_count_; }
  // Beeps requested by byte 7 since the last call; the console sounds them.
  int TakeBeeps();

 private:
  static std::size_t Index(int row, int column) {
    // Both are checked to lie on the screen, so the cell number is never negative.
    return static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1);
  }
  void ScrollUp(int last_row);
  void BlankRow(int row);
  void StoreGlyph(std::uint8_t byte);

  std::array<Cell, std::size_t{kRows} * kColumns> cells_{};
  ScreenPos cursor_{};
  std::uint64_t scroll_count_ = 0;
  int pending_beeps_ = 0;
};

}  // namespace murvo

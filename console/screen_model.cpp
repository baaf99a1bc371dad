/*
 * Keeps a grid of character cells and a cursor, and applies printed bytes to them. Write and
 * PrintLine go through WriteByte, which acts on control bytes and stores the others by StoreGlyph;
 * WriteTeletype follows rules of its own. The cursor may stand at kColumns + 1, meaning that the
 * row is full and the next glyph wraps first. Ordinary output scrolls only the rows down to
 * kLastScrollingRow, whereas the teletype scrolls them all.
 */
#include "console/screen_model.hpp"

#include <algorithm>
#include <utility>

namespace murvo {

namespace {

// The control bytes that the screen acts on instead of showing their glyphs.
namespace control {
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kHome = 11;
constexpr std::uint8_t kFormFeed = 12;  // clears the screen
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCursorRight = 28;
constexpr std::uint8_t kCursorLeft = 29;
constexpr std::uint8_t kCursorUp = 30;
constexpr std::uint8_t kCursorDown = 31;
}  // namespace control

constexpr int kTabWidth = 8;

}  // namespace

ScreenModel::ScreenModel() {
  Clear();
}

// Beeps still pending and the scroll count survive a clear.
void ScreenModel::Clear() {
  cells_.fill(Cell{});
  cursor_ = {1, 1};
}

bool ScreenModel::MoveCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return false;
  cursor_ = {row, column};
  return true;
}

// Unlike MoveCursor, this pulls a bad position into range instead of refusing it, and it allows
// the full-row column.
void ScreenModel::SetCursor(ScreenPos pos) {
  cursor_.row = std::clamp(pos.row, 1, kRows);
  cursor_.column = std::clamp(pos.column, 1, kColumns + 1);
}

void ScreenModel::BlankRow(int row) {
  auto first = cells_.begin() + static_cast<std::ptrdiff_t>(Index(row, 1));
  std::fill(first, first + kColumns, Cell{});
}

void ScreenModel::ScrollUp(int last_row) {
  auto first = cells_.begin();
  auto second_row = first + kColumns;
  auto end = first + static_cast<std::ptrdiff_t>(last_row * kColumns);
  // The ranges overlap, but a forward copy is right because the target lies before the source.
  std::copy(second_row, end, first);
  BlankRow(last_row);
  ++scroll_count_;
}

void ScreenModel::Newline() {
  // Also true on the row below the scrolling area: a newline there scrolls the rows above it and
  // moves the cursor up into them.
  if (cursor_.row >= kLastScrollingRow) {
    ScrollUp(kLastScrollingRow);
    cursor_ = {kLastScrollingRow, 1};
  } else {
    cursor_ = {cursor_.row + 1, 1};
  }
}

void ScreenModel::StoreGlyph(std::uint8_t byte) {
  // The wrap waits for the next glyph, so filling the last cell of a row does not scroll by
  // itself.
  if (cursor_.column > kColumns) Newline();
  cells_[Index(cursor_.row, cursor_.column)] = Cell{byte, kLightGreyOnBlack};
  ++cursor_.column;
}

void ScreenModel::WriteGlyph(std::uint8_t byte) {
  StoreGlyph(byte);
}

void ScreenModel::WriteByte(std::uint8_t byte) {
  const int row = cursor_.row;
  switch (byte) {
    case control::kBell:
      ++pending_beeps_;
      return;
    case control::kTab:
      // Stores at least one blank: from column 1 the cursor goes to 9, and from column 8 also to
      // 9. At column 80 it stops at 81, with the wrap pending.
      do {
        StoreGlyph(' ');
      } while ((cursor_.column - 1) % kTabWidth != 0);
      return;
    case control::kLineFeed:
    // Each of the two bytes is a full newline, so a CR LF pair moves down twice.
    case control::kCarriageReturn:
      Newline();
      return;
    case control::kHome:
      cursor_ = {1, 1};
      return;
    case control::kFormFeed:
      Clear();
      return;
    case control::kCursorRight:
      if (cursor_.column < kColumns) {
        ++cursor_.column;
      } else if (row < kLastScrollingRow) {
        cursor_ = {row + 1, 1};
      }
      return;
    case control::kCursorLeft:
      // From the full-row place, left goes to the last column rather than the one before it.
      if (cursor_.column > kColumns) {
        cursor_.column = kColumns;
      } else if (cursor_.column > 1) {
        --cursor_.column;
      } else if (row != 1 && row != kRows) {
        cursor_ = {row - 1, kColumns};
      }
      return;
    case control::kCursorUp:
      if (row != 1 && row != kRows) --cursor_.row;
      return;
    case control::kCursorDown:
      if (row < kLastScrollingRow) ++cursor_.row;
      return;
    default:
      StoreGlyph(byte);
  }
}

void ScreenModel::Write(ByteView text) {
  for (char c : text) WriteByte(static_cast<std::uint8_t>(c));
}

void ScreenModel::PrintLine(ByteView text) {
  // At column 75 of 80 there is room for 6 bytes. Control bytes count too, though they may take no
  // cell. A text starting in column 1 is not moved, as a new row would give no more room.
  const int room = kColumns + 1 - cursor_.column;
  if (static_cast<int>(text.size()) > room && cursor_.column != 1) Newline();
  Write(text);
  Newline();
}

// Here CR only returns to column 1 and LF only moves down, keeping the column; other bytes, bell
// and tab included, are stored as glyphs.
void ScreenModel::WriteTeletype(std::uint8_t byte) {
  if (byte == control::kCarriageReturn) {
    cursor_.column = 1;
  } else if (byte == control::kLineFeed) {
    if (cursor_.row == kRows) {
      ScrollUp(kRows);
    } else {
      ++cursor_.row;
    }
  } else {
    if (cursor_.column > kColumns) {
      cursor_.column = 1;
      if (cursor_.row == kRows) {
        ScrollUp(kRows);
      } else {
        ++cursor_.row;
      }
    }
    cells_[Index(cursor_.row, cursor_.column)] = Cell{byte, kLightGreyOnBlack};
    ++cursor_.column;
  }
}

ByteString ScreenModel::RowBytes(int row) const {
  ByteString bytes(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column)
    bytes[column - 1] = AsChar(At(row, column).byte);
  return bytes;
}

int ScreenModel::TakeBeeps() {
  return std::exchange(pending_beeps_, 0);
}

}  // namespace murvo

#include "console/screen_model.hpp"

#include <algorithm>
#include <utility>

namespace murvo {

ScreenModel::ScreenModel() {
  Clear();
}

void ScreenModel::Clear() {
  cells_.fill(Cell{});
  cursor_ = {1, 1};
}

bool ScreenModel::MoveCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return false;
  cursor_ = {row, column};
  return true;
}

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
  std::copy(second_row, end, first);
  BlankRow(last_row);
  ++scroll_count_;
}

void ScreenModel::Newline() {
  if (cursor_.row >= kLastScrollingRow) {
    ScrollUp(kLastScrollingRow);
    cursor_ = {kLastScrollingRow, 1};
  } else {
    cursor_ = {cursor_.row + 1, 1};
  }
}

void ScreenModel::StoreGlyph(std::uint8_t byte) {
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
    case 7:
      ++pending_beeps_;
      return;
    case 9:
      do {
        StoreGlyph(' ');
      } while ((cursor_.column - 1) % 8 != 0);
      return;
    case 10:
    case 13:
      Newline();
      return;
    case 11:
      cursor_ = {1, 1};
      return;
    case 12:
      Clear();
      return;
    case 28:  // right
      if (cursor_.column < kColumns) {
        ++cursor_.column;
      } else if (row < kLastScrollingRow) {
        cursor_ = {row + 1, 1};
      }
      return;
    case 29:  // left
      if (cursor_.column > kColumns) {
        cursor_.column = kColumns;
      } else if (cursor_.column > 1) {
        --cursor_.column;
      } else if (row != 1 && row != kRows) {
        cursor_ = {row - 1, kColumns};
      }
      return;
    case 30:  // up
      if (row != 1 && row != kRows) --cursor_.row;
      return;
    case 31:  // down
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
  const int room = kColumns + 1 - cursor_.column;
  if (static_cast<int>(text.size()) > room && cursor_.column != 1) Newline();
  Write(text);
  Newline();
}

void ScreenModel::WriteTeletype(std::uint8_t byte) {
  if (byte == 13) {
    cursor_.column = 1;
  } else if (byte == 10) {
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

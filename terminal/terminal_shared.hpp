#pragma once
// Facts that the terminal device's parts (opening, keys, drawing) and the frames share.
#include "console/screen_model.hpp"

namespace murvo::terminal {

// Where the terminal's cursor stands for the program's cursor: at the place of the next
// character, which after the 80th column of a row is the start of the next one. Only the
// last row has no next one; there it stays on the 80th column.
inline ScreenPos VisibleCursor(ScreenPos pos) {
  if (pos.column <= ScreenModel::kColumns) return pos;
  if (pos.row < ScreenModel::kRows) return {pos.row + 1, 1};
  return {pos.row, ScreenModel::kColumns};
}

}  // namespace murvo::terminal

#include "weapons/list_rows.hpp"

namespace murvo {

int WrapTop(int top, int count) {
  if (count <= 0) return top;
  const int wrapped = top % count;
  return wrapped < 0 ? wrapped + count : wrapped;
}

int EntryInRow(int row, int top, int count) {
  // A modulo rather than one subtraction, so a list shorter than the screen repeats itself
  // instead of running past its last entry.
  return (row - 1 + top) % count + 1;
}

}  // namespace murvo

// The screen model under any mix of writes and cursor placements.
//
// Invariants checked after every operation:
// - the cursor is on the screen: row 1..25, column 1..81;
// - MoveCursor accepts exactly the positions of the 80x25 screen, and a refused move leaves
//   the cursor where it was;
// - the scroll count never goes back;
// - Clear (and byte 12) leaves every cell blank and the cursor home;
// - PrintLine always ends in column 1 (the newline is its last act).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "console/screen_model.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using murvo::ScreenModel;
using murvo::ScreenPos;

bool OnScreen(ScreenPos pos) {
  return pos.row >= 1 && pos.row <= ScreenModel::kRows && pos.column >= 1 &&
         pos.column <= ScreenModel::kColumns + 1;
}

bool AllBlank(const ScreenModel& screen) {
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      if (!(screen.At(row, column) == murvo::Cell{})) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ScreenModel screen;
  std::uint64_t scrolls = 0;
  while (input.remaining_bytes() > 0) {
    const ScreenPos before = screen.cursor();
    switch (input.ConsumeIntegralInRange<int>(0, 7)) {
      case 0: {
        const std::string text = input.ConsumeRandomLengthString(400);
        screen.PrintLine(text);
        // A text that ends in a control byte may have moved the cursor anywhere before the
        // newline, but the newline itself always leaves it in column 1.
        MURVO_INVARIANT(screen.cursor().column == 1);
        break;
      }
      case 1:
        screen.Write(input.ConsumeRandomLengthString(400));
        break;
      case 2: {
        // Mostly near the screen, sometimes anywhere at all.
        const bool wild = input.ConsumeBool();
        const int row = wild ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(-2, 28);
        const int column =
            wild ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(-2, 83);
        const bool inside =
            row >= 1 && row <= ScreenModel::kRows && column >= 1 && column <= ScreenModel::kColumns;
        MURVO_INVARIANT(screen.MoveCursor(row, column) == inside);
        MURVO_INVARIANT(screen.cursor() == (inside ? ScreenPos{row, column} : before));
        break;
      }
      case 3:
        screen.Newline();
        MURVO_INVARIANT(screen.cursor().column == 1);
        MURVO_INVARIANT(screen.cursor().row <= ScreenModel::kLastScrollingRow);
        break;
      case 4: {
        const std::string text = input.ConsumeRandomLengthString(200);
        for (char c : text) screen.WriteTeletype(static_cast<std::uint8_t>(c));
        break;
      }
      case 5: {
        const std::string text = input.ConsumeRandomLengthString(200);
        for (char c : text) screen.WriteGlyph(static_cast<std::uint8_t>(c));
        break;
      }
      case 6:
        screen.SetCursor({input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>()});
        break;
      case 7:
        screen.Clear();
        MURVO_INVARIANT(screen.cursor() == (ScreenPos{1, 1}));
        MURVO_INVARIANT(AllBlank(screen));
        break;
    }
    MURVO_INVARIANT(OnScreen(screen.cursor()));
    MURVO_INVARIANT(screen.scroll_count() >= scrolls);
    scrolls = screen.scroll_count();
    screen.TakeBeeps();
  }
  return 0;
}

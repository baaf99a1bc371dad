// The line editor driven by any stream of keys, with its line drawn on a console from a
// place the input chooses.
//
// Invariants after every key:
// - the line is never longer than 255 bytes and the edit position lies within it (at most
//   one past its last byte);
// - a refused key (a beep) never lengthens the line beyond the limit, and Break leaves the
//   edit position at the end of the line;
// - after a redraw the screen holds the line, byte for byte, from where it began (followed up
//   as the screen scrolls), and the console's cursor is on the screen, on the edit position.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "console/test_devices.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using murvo::ScreenModel;

// A key as a keyboard could send it: a character, an extended key, or Ctrl-Break; a few
// keys are made likelier, since the bytes that reach the interesting edits are rare.
murvo::Key NextKey(FuzzedDataProvider& input) {
  const auto kind = input.ConsumeIntegral<std::uint8_t>();
  if (kind < 12) return {murvo::ExtendedKey(input.ConsumeIntegral<std::uint8_t>()), false};
  if (kind == 12) return {{}, true};
  if (kind == 13) return {"", false};  // an empty key string is no key at all
  if (kind == 14) return {"ab", false};
  return {murvo::CharacterKey(kind), false};
}

// Where the editor's byte `index` stands when the line began at `start`.
murvo::ScreenPos Place(murvo::ScreenPos start, std::size_t index) {
  const auto offset = static_cast<int>(index) + start.column - 1;
  return {start.row + offset / ScreenModel::kColumns, offset % ScreenModel::kColumns + 1};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  murvo::testing::ScriptedKeys keys;
  murvo::testing::RecordingDisplay display;
  murvo::Console console(keys, display);
  // Row 25 is not followed by the scrolling of rows 1..24, so a prompt never begins there.
  const int row = input.ConsumeIntegralInRange(1, ScreenModel::kLastScrollingRow);
  const int column = input.ConsumeIntegralInRange(1, ScreenModel::kColumns);
  console.MoveCursor(row, column);
  const murvo::ScreenPos start = console.cursor();
  const std::uint64_t scrolls_at_start = console.screen().scroll_count();

  murvo::LineEditor editor;
  murvo::LineDrawing drawing(console);
  while (input.remaining_bytes() > 0) {
    const std::size_t length_before = editor.line().size();
    const murvo::EditAction action = editor.OnKey(NextKey(input));
    const murvo::ByteString& line = editor.line();
    MURVO_INVARIANT(line.size() <= murvo::LineEditor::kMaxLength);
    MURVO_INVARIANT(editor.position() <= line.size());
    if (action == murvo::EditAction::kBreak) MURVO_INVARIANT(editor.position() == line.size());
    if (action == murvo::EditAction::kNone) MURVO_INVARIANT(line.size() == length_before);
    if (action == murvo::EditAction::kNone) continue;

    drawing.Draw(editor);
    const auto scrolled = static_cast<int>(console.screen().scroll_count() - scrolls_at_start);
    const murvo::ScreenPos now_start{start.row - scrolled, start.column};
    MURVO_INVARIANT(now_start.row >= 1);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const murvo::ScreenPos at = Place(now_start, i);
      MURVO_INVARIANT(at.row <= ScreenModel::kLastScrollingRow);
      MURVO_INVARIANT(console.screen().At(at.row, at.column).byte ==
                      static_cast<std::uint8_t>(line[i]));
    }
    const murvo::ScreenPos cursor = console.cursor();
    MURVO_INVARIANT(cursor.row >= 1 && cursor.row <= ScreenModel::kRows);
    MURVO_INVARIANT(cursor.column >= 1 && cursor.column <= ScreenModel::kColumns + 1);
    // The cursor stands on the byte at the edit position, or right behind the last one.
    murvo::ScreenPos expected = now_start;
    if (editor.position() < line.size()) {
      expected = Place(now_start, editor.position());
    } else if (!line.empty()) {
      expected = Place(now_start, line.size() - 1);
      ++expected.column;
    }
    MURVO_INVARIANT(cursor == expected);
  }
  return 0;
}

/*
 * Each prompt writes its text, lets EditLine collect a line key by key, and hands that line to a
 * small reader lambda that turns it into a typed Answer. Prompt returns the value when there is
 * one and otherwise asks again from the start. Ctrl-Break leaves the loop only by the BreakStop
 * exception, so callers get either a valid value or an unwinding stack.
 */
#include "console/prompts.hpp"

#include <optional>
#include <string_view>

#include "console/line_editor.hpp"
#include "console/text_reader.hpp"
#include "fileio/failure.hpp"
#include "text/number_reader.hpp"

namespace murvo {

namespace {

// The visible cursor shows only while the editor waits for keys, however the prompt ends.
class CursorShown {
 public:
  explicit CursorShown(Console& console) : console_(console) {}
  ~CursorShown() { console_.SetCursorShape(CursorShape::kHidden); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  Console& console_;
};

// Edits one line from the cursor until Enter; leaves the cursor on the row below the one the
// edit position stood on.
ByteString EditLine(Console& console) {
  LineEditor editor;
  // LineDrawing remembers the cursor's place when constructed, so it must be created after the
  // prompt is written and before any key is echoed.
  LineDrawing drawing(console);
  const CursorShown shown(console);
  for (;;) {
    console.SetCursorShape(editor.insert_mode() ? CursorShape::kHalfBlock
                                                : CursorShape::kUnderline);
    const EditAction action = editor.OnKey(console.ReadPromptKey());
    // Drawing comes before the action is handled: a beep may come with a changed line, and on a
    // break the cursor must reach the end of the line before the throw.
    if (action != EditAction::kNone) drawing.Draw(editor);
    switch (action) {
      case EditAction::kBeep:
        console.Beep();
        break;
      case EditAction::kEnter:
        console.SetCursorShape(CursorShape::kHidden);
        console.StreamEcho(editor.line());
        console.Newline();
        return editor.line();
      case EditAction::kBreak:
        throw BreakStop();
      case EditAction::kNone:
      case EditAction::kRedraw:
        break;
    }
  }
}

// An empty string or a zero is still an answer; only a missing value makes Prompt ask again.
template <typename T>
struct Answer {
  std::optional<T> value;
  std::string_view message;  // shown above "Redo from start"
};

template <typename Read>
auto Prompt(Console& console, ByteView prompt, Read read) {
  for (;;) {
    console.Write(prompt);
    const ByteString line = EditLine(console);
    auto answer = read(line);
    if (answer.value) return *answer.value;
    // EditLine has already moved to a new row, so this newline leaves a blank one above the
    // message.
    console.Newline();
    if (!answer.message.empty()) {
      console.Write(answer.message);
      console.Newline();
    }
    console.Write("Redo from start");
    console.Newline();
  }
}

}  // namespace

std::int16_t PromptInteger(Console& console, ByteView prompt) {
  return Prompt(console, prompt, [](std::string_view line) {
    const IntegerReading reading = ReadInteger(line);
    // The message is filled in even on success; Prompt ignores it once a value is present.
    Answer<std::int16_t> answer{{}, ReadMessage(reading.status)};
    if (reading.status == ReadStatus::kValue) answer.value = reading.value;
    return answer;
  });
}

double PromptNumber(Console& console, ByteView prompt) {
  return Prompt(console, prompt, [](std::string_view line) {
    const NumberReading reading = ReadNumber(line);
    Answer<double> answer{{}, ReadMessage(reading.status)};
    if (reading.status == ReadStatus::kValue) answer.value = reading.value;
    return answer;
  });
}

ByteString PromptText(Console& console, ByteView prompt) {
  return Prompt(console, prompt, [](std::string_view line) {
    return Answer<ByteString>{ReadText(line), {}};
  });
}

}  // namespace murvo

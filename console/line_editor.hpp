#pragma once
// The line editor of the prompts: the line, its edit position and mode as pure state driven
// by keys, and the thin step that shows the line on the console where it began.
#include <cstddef>
#include <cstdint>

#include "console/console.hpp"
#include "console/key_string.hpp"

namespace murvo {

enum class EditAction {
  kNone,    // the key does nothing
  kRedraw,  // the line, the edit position or the mode changed
  kBeep,    // the key was refused (the line may still have changed, as with Tab at the limit)
  kEnter,   // the line is finished
  kBreak,   // Ctrl-C or Ctrl-Break: the edit position is now at the end of the line
};

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  EditAction OnKey(const Key& key);

  const ByteString& line() const { return line_; }
  std::size_t position() const { return position_; }
  bool insert_mode() const { return insert_; }

 private:
  EditAction OnCharacterKey(std::uint8_t code);
  EditAction OnExtendedKey(std::uint8_t scan_code);
  EditAction Type(char c);
  EditAction Backspace();
  EditAction Delete();
  EditAction Left();
  EditAction Right();
  EditAction MoveTo(std::size_t position);
  EditAction WordLeft();
  EditAction WordRight();
  EditAction RemoveToEnd();
  EditAction RemoveAll();
  EditAction Tab();
  EditAction Enter();
  EditAction Break();
  EditAction ToggleInsert();

  ByteString line_;
  std::size_t position_ = 0;
  bool insert_ = false;
};

// Shows an editor's line from the cursor's place at construction (right after the prompt),
// following that place up when the screen scrolls, and keeps the console's cursor on the edit
// position.
class LineDrawing {
 public:
  explicit LineDrawing(Console& console);
  void Draw(const LineEditor& editor);

 private:
  ScreenPos Start() const;
  ScreenPos CursorFor(std::size_t position, std::size_t length) const;

  Console& console_;
  ScreenPos start_;
  std::uint64_t scrolls_at_start_;
  std::size_t shown_ = 0;
};

}  // namespace murvo

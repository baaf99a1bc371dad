/*
 * Turns keys into edits of one line and shows the result on the console. OnKey sorts a key by
 * kind, and two switches map its code to an edit method that changes the line, the position or the
 * insert mode and answers with an EditAction for the caller. The position runs from 0 to the
 * line's length, where it stands after the last character, and the edits keep it in that range.
 * Drawing is a separate step: LineDrawing repaints from the cursor's place at its construction, so
 * it has to be created before the line is first shown.
 */
#include "console/line_editor.hpp"

#include <algorithm>

namespace murvo {

namespace {

// Control characters with a meaning in the editor.
namespace ctrl {
// Each value is the letter's place in the alphabet: Ctrl-K is 11, Ctrl-U is 21.
constexpr std::uint8_t kB = 2;
constexpr std::uint8_t kC = 3;
constexpr std::uint8_t kE = 5;
constexpr std::uint8_t kF = 6;
constexpr std::uint8_t kG = 7;
constexpr std::uint8_t kJ = 10;
constexpr std::uint8_t kK = 11;
constexpr std::uint8_t kL = 12;
constexpr std::uint8_t kN = 14;
constexpr std::uint8_t kR = 18;
constexpr std::uint8_t kU = 21;
}  // namespace ctrl

bool IsWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Alt with a letter: the scan codes of the three letter rows of the PC keyboard.
bool IsAltLetter(std::uint8_t scan_code) {
  return (scan_code >= 16 && scan_code <= 25) || (scan_code >= 30 && scan_code <= 38) ||
         (scan_code >= 44 && scan_code <= 50);
}

constexpr int kColumns = ScreenModel::kColumns;

}  // namespace

EditAction LineEditor::OnKey(const Key& key) {
  // Tested before the text, since a Ctrl-Break entry with an empty text would be dropped by the
  // size check below.
  if (key.ctrl_break) return Break();
  if (IsExtendedKey(key.text)) return OnExtendedKey(ScanCode(key.text));
  if (key.text.size() != 1) return EditAction::kNone;
  return OnCharacterKey(ByteAt(key.text, 0));
}

EditAction LineEditor::OnCharacterKey(std::uint8_t code) {
  switch (code) {
    case keycode::kEnter:
      return Enter();
    case keycode::kBackspace:
      return Backspace();
    case keycode::kTab:
      return Tab();
    case keycode::kEsc:
    case ctrl::kU:
      return RemoveAll();
    case ctrl::kK:
      return MoveTo(0);
    case ctrl::kN:
      return MoveTo(line_.size());
    case ctrl::kB:
      return WordLeft();
    case ctrl::kF:
      return WordRight();
    case ctrl::kE:
      return RemoveToEnd();
    case ctrl::kR:
      return ToggleInsert();
    case ctrl::kC:
      return Break();
    case ctrl::kJ:
      // Listed so that byte 10 is swallowed; the default would type it into the line.
      return EditAction::kNone;
    case ctrl::kG:
    case ctrl::kL:
      return EditAction::kBeep;
    default:
      return Type(AsChar(code));
  }
}

EditAction LineEditor::OnExtendedKey(std::uint8_t scan_code) {
  switch (scan_code) {
    case scan::kDel:
      return Delete();
    case scan::kLeft:
      return Left();
    case scan::kRight:
      return Right();
    case scan::kHome:
      return MoveTo(0);
    case scan::kEnd:
      return MoveTo(line_.size());
    case scan::kCtrlLeft:
      return WordLeft();
    case scan::kCtrlRight:
      return WordRight();
    case scan::kCtrlEnd:
      return RemoveToEnd();
    case scan::kIns:
      return ToggleInsert();
    case scan::kUp:
    case scan::kDown:
    case scan::kPgUp:
    case scan::kPgDn:
    case scan::kCtrlHome:
      return EditAction::kBeep;
    default:
      // Function keys in every form, and the extended keys the editor has no use for.
      return IsAltLetter(scan_code) ? EditAction::kBeep : EditAction::kNone;
  }
}

EditAction LineEditor::Type(char c) {
  // Overwriting keeps the length, so it still works in a full line. At the end of the line both
  // modes insert, and the limit applies.
  if (!insert_ && position_ < line_.size()) {
    line_[position_++] = c;
    return EditAction::kRedraw;
  }
  if (line_.size() >= kMaxLength) return EditAction::kBeep;
  line_.insert(position_++, 1, c);
  return EditAction::kRedraw;
}

// At position 0 it takes the character at the position, as Delete does: "abc" becomes "bc". The
// insert mode stays as it is.
EditAction LineEditor::Backspace() {
  if (position_ > 0) {
    line_.erase(--position_, 1);
  } else if (!line_.empty()) {
    line_.erase(0, 1);
  }
  return EditAction::kRedraw;
}

EditAction LineEditor::Delete() {
  if (position_ < line_.size()) line_.erase(position_, 1);
  return EditAction::kRedraw;
}

EditAction LineEditor::Left() {
  insert_ = false;
  if (position_ > 0) --position_;
  return EditAction::kRedraw;
}

EditAction LineEditor::Right() {
  insert_ = false;
  if (position_ < line_.size()) {
    ++position_;
    return EditAction::kRedraw;
  }
  // Insert mode is already off here, even though the key is refused.
  if (line_.size() >= kMaxLength) return EditAction::kBeep;
  line_.push_back(' ');
  ++position_;
  return EditAction::kRedraw;
}

EditAction LineEditor::MoveTo(std::size_t position) {
  insert_ = false;
  position_ = position;
  return EditAction::kRedraw;
}

// Passes non-word bytes first, then the word itself: in "ab  cd ef" position 9 goes to 7, and 6
// goes to 4.
EditAction LineEditor::WordLeft() {
  std::size_t at = position_;
  while (at > 0 && !IsWordByte(line_[at - 1])) --at;
  while (at > 0 && IsWordByte(line_[at - 1])) --at;
  return MoveTo(at);
}

EditAction LineEditor::WordRight() {
  std::size_t at = position_;
  while (at < line_.size() && IsWordByte(line_[at])) ++at;
  while (at < line_.size() && !IsWordByte(line_[at])) ++at;
  return MoveTo(at);
}

EditAction LineEditor::RemoveToEnd() {
  insert_ = false;
  // Relies on the position being at most the length; at the end of the line nothing is erased.
  line_.erase(position_);
  return EditAction::kRedraw;
}

EditAction LineEditor::RemoveAll() {
  insert_ = false;
  line_.clear();
  position_ = 0;
  return EditAction::kRedraw;
}

// Types at least one blank, so position 8 goes on to 16. From 250, five blanks reach the limit and
// stay in the line when the sixth is refused.
EditAction LineEditor::Tab() {
  do {
    if (Type(' ') == EditAction::kBeep) return EditAction::kBeep;
  } while (position_ % 8 != 0);
  return EditAction::kRedraw;
}

EditAction LineEditor::Enter() {
  insert_ = false;
  return EditAction::kEnter;
}

EditAction LineEditor::Break() {
  position_ = line_.size();
  return EditAction::kBreak;
}

EditAction LineEditor::ToggleInsert() {
  insert_ = !insert_;
  return EditAction::kRedraw;
}

LineDrawing::LineDrawing(Console& console)
    : console_(console),
      start_(console.cursor()),
      scrolls_at_start_(console.screen().scroll_count()) {}

ScreenPos LineDrawing::Start() const {
  const auto scrolled = console_.screen().scroll_count() - scrolls_at_start_;
  return {start_.row - static_cast<int>(std::min<std::uint64_t>(scrolled, ScreenModel::kRows)),
          start_.column};
}

// Where the character at `position` stands; at the end of the line, the place right after
// its last character, which is column 81 when the line ends in column 80.
ScreenPos LineDrawing::CursorFor(std::size_t position, std::size_t length) const {
  const ScreenPos start = Start();
  // An empty line has no last character, and position - 1 would wrap around below.
  if (position == 0 && length == 0) return start;
  const bool after_last = position == length;
  // From column 3, the last of 78 characters has offset 2 + 77 = 79, which puts the cursor in
  // column 79 + 2 = 81 of the same row.
  const int offset = start.column - 1 + static_cast<int>(after_last ? position - 1 : position);
  return {start.row + offset / kColumns, offset % kColumns + (after_last ? 2 : 1)};
}

void LineDrawing::Draw(const LineEditor& editor) {
  const ByteString& line = editor.line();
  console_.SetCursor(Start());
  console_.EchoGlyphs(line);
  // Blanks out the tail of a longer earlier line: after 5 characters shown and 3 now, two blanks
  // follow.
  if (shown_ > line.size()) console_.EchoGlyphs(ByteString(shown_ - line.size(), ' '));
  shown_ = line.size();
  // Works out the start again, so that scrolling counted during the echo above moves the cursor's
  // row too.
  console_.SetCursor(CursorFor(editor.position(), line.size()));
}

}  // namespace murvo

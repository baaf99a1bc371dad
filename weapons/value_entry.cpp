/*
 * Asks for a value on the entry row, with the size of the field deciding between a number, a text
 * and no question. Input that is not accepted leaves the tables as they were, and the row is
 * blanked in each case before returning.
 */
#include "weapons/value_entry.hpp"

#include "console/prompts.hpp"
#include "weapons/files/value_codec.hpp"
#include "weapons/files/value_rules.hpp"

namespace murvo {

namespace {

constexpr ByteView kTextPrompt = "New (Max 13 char.): ";

}  // namespace

ByteString EntryPrompt(std::uint8_t size) {
  if (const auto range = RangeOf(size)) return "New (" + ByteString(range->text) + "): ";
  return ByteString(ValueKindOf(size) == ValueKind::kText ? kTextPrompt : ByteView{});
}

void EnterValue(Console& console, const FieldTable& fields, WeaponTable& weapons, int field,
                int weapon) {
  const std::uint8_t size = fields.Field(field).size;
  console.MoveCursor(kEntryRow, kEntryColumn);
  if (RangeOf(size)) {
    if (auto value = AcceptNumber(size, PromptNumber(console, EntryPrompt(size)))) {
      weapons.Value(field, weapon) = std::move(*value);
    }
  } else if (ValueKindOf(size) == ValueKind::kText) {
    const ByteString text = UpperCase(PromptText(console, kTextPrompt));
    if (auto value = AcceptText(size, text)) {
      weapons.Value(field, weapon) = std::move(*value);
      // The name follows a text entered in any text field, and is built from the text itself
      // because the slot may be shorter than a name record.
      weapons.Name(weapon) = NameRecordFor(text);
    }
  }
  // The prompt has moved the cursor, so it goes back before the blanks are printed.
  console.MoveCursor(kEntryRow, kEntryColumn);
  console.PrintLine(ByteString(kEntryBlankWidth, ' '));
}

}  // namespace murvo

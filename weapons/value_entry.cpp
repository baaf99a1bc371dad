#include "weapons/value_entry.hpp"

#include <algorithm>

#include "console/prompts.hpp"
#include "weapons/value_codec.hpp"

namespace murvo {

namespace {

struct NumberRange {
  ByteView prompt;
  double highest;
};

std::optional<NumberRange> RangeOf(std::uint8_t size) {
  switch (ValueKindOf(size)) {
    case ValueKind::kByte:
      return NumberRange{"New (0-255): ", 255};
    case ValueKind::kInt16:
      return NumberRange{"New (0-32767): ", 32767};
    case ValueKind::kInt32:
      return NumberRange{"New (0-2147483647): ", 2147483647};
    default:
      return std::nullopt;
  }
}

constexpr ByteView kTextPrompt = "New (Max 13 char.): ";

}  // namespace

ByteView EntryPrompt(std::uint8_t size) {
  if (const auto range = RangeOf(size)) return range->prompt;
  return ValueKindOf(size) == ValueKind::kText ? kTextPrompt : ByteView{};
}

std::optional<WeaponValue> AcceptNumber(std::uint8_t size, double number) {
  const auto range = RangeOf(size);
  // Written so that a NaN fails the test as well.
  if (!range || !(number >= 0 && number <= range->highest)) return std::nullopt;
  return EncodeInteger(static_cast<std::int64_t>(RoundHalfEven(number)), size);
}

std::optional<WeaponValue> AcceptText(std::uint8_t size, ByteView text) {
  if (ValueKindOf(size) != ValueKind::kText) return std::nullopt;
  return EncodeText(text, size);
}

ByteString NameRecordFor(ByteView text) {
  // Only a field wider than 14 bytes lets a text longer than a name through; the list shows
  // the name's first 13 characters then.
  return *EncodeText(text.substr(0, std::min(text.size(), kNameRecordSize - 1)), kNameRecordSize);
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
      weapons.Name(weapon) = NameRecordFor(text);
    }
  }
  console.MoveCursor(kEntryRow, kEntryColumn);
  console.PrintLine(ByteString(60, ' '));
}

}  // namespace murvo

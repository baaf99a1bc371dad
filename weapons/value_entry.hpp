#pragma once
// Asking for one new value of one field of one weapon, on row 23 beside the lists.
#include <cstdint>
#include <optional>

#include "console/console.hpp"
#include "fileio/byte_string.hpp"
#include "weapons/field_table.hpp"
#include "weapons/weapon_table.hpp"

namespace murvo {

inline constexpr int kEntryRow = 23;
inline constexpr int kEntryColumn = 19;

// The prompt for a field of this size; empty for sizes that are never asked for.
ByteView EntryPrompt(std::uint8_t size);
// The bytes a typed number stores in a numeric field, or nothing when the number lies
// outside the range that the field's prompt names.
std::optional<WeaponValue> AcceptNumber(std::uint8_t size, double number);
// The bytes a typed text stores in a text field (already upper-cased), or nothing when it
// does not fit. The value keeps the field's own width, so it never spills into the next slot.
std::optional<WeaponValue> AcceptText(std::uint8_t size, ByteView text);
// The 14-byte name record that shows an accepted text in the weapon list.
ByteString NameRecordFor(ByteView text);

void EnterValue(Console& console, const FieldTable& fields, WeaponTable& weapons, int field,
                int weapon);

}  // namespace murvo

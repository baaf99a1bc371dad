#pragma once
// What a field of each size accepts: the range of a typed number, the width of a typed text,
// and the name record that an accepted text makes.
#include <cstdint>
#include <optional>

#include "fileio/byte_string.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo {

// Numbers from 0 to `highest`; `text` names the range as the editor's prompt shows it.
struct ValueRange {
  std::int64_t highest;
  ByteView text;
};

// The range of a numeric field (1, 2 or 4 bytes wide); nothing for the other sizes.
std::optional<ValueRange> RangeOf(std::uint8_t size);

// The bytes a typed number stores in a numeric field, or nothing when the number lies
// outside the field's range.
std::optional<WeaponValue> AcceptNumber(std::uint8_t size, double number);
// The bytes a typed text stores in a text field (already upper-cased), or nothing when it
// does not fit. The value keeps the field's own width, so it never spills into the next slot.
std::optional<WeaponValue> AcceptText(std::uint8_t size, ByteView text);
// The 14-byte name record that shows an accepted text in the weapon list.
ByteString NameRecordFor(ByteView text);

}  // namespace murvo

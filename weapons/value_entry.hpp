#pragma once
// Asking for one new value of one field of one weapon, on row 23 beside the lists.
#include <cstdint>

#include "console/console.hpp"
#include "fileio/byte_string.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo {

inline constexpr int kEntryRow = 23;
inline constexpr int kEntryColumn = 19;
// The blanks printed over the entry row once a value has been asked for.
inline constexpr std::size_t kEntryBlankWidth = 60;

// The prompt for a field of this size; empty for sizes that are never asked for.
ByteString EntryPrompt(std::uint8_t size);

void EnterValue(Console& console, const FieldTable& fields, WeaponTable& weapons, int field,
                int weapon);

}  // namespace murvo

/*
 * Moves the weapon values and names between the game file and a table in memory. Loading goes
 * weapon by weapon, reading the fields in order and then the name, with each field position
 * checked before use. Writing follows the same order for the values but leaves the name records
 * alone, and starts only once the file is known to reach the last slot. Applying puts a question
 * in front of that and reports the outcome.
 */
#include "weapons/weapon_table.hpp"

#include <algorithm>
#include <limits>

#include "console/prompts.hpp"
#include "fileio/failure.hpp"
#include "weapons/channel_file.hpp"
#include "weapons/value_codec.hpp"

namespace murvo {

// Weapon 1 lies one slot past the offset: offset 500 and size 2 give 502. The sum is 64-bit
// because 40 * 255 on top of a large 32-bit offset would overflow.
std::int64_t ValuePosition(const FieldDescriptor& field, int weapon) {
  return std::int64_t{weapon} * field.size + field.offset;
}

std::int32_t CheckedPosition(std::int64_t position) {
  if (position <= 0) StopWithError(failure::kBadRecordNumber);
  if (position > std::numeric_limits<std::int32_t>::max()) StopWithError(failure::kOverflow);
  return static_cast<std::int32_t>(position);
}

std::int32_t NameRecordPosition(int weapon) {
  return static_cast<std::int32_t>(kNameRecordSize) * weapon + kNameRecordBase;
}

std::int64_t LastSlotByte(const FieldTable& fields) {
  // The - 1 makes this the last byte itself rather than the one behind it.
  std::int64_t last = NameRecordPosition(kWeaponCount) + std::int64_t{kNameRecordSize} - 1;
  for (const FieldDescriptor& field : fields.fields) {
    // An empty field takes up no bytes, so its offset must not demand a longer file.
    if (field.size == 0) continue;
    // Slots rise with the weapon number, so weapon 40 has the highest one of a field.
    last = std::max(last, ValuePosition(field, kWeaponCount) + field.size - 1);
  }
  return last;
}

WeaponTable ReadWeaponTable(BinaryFile& file, const FieldTable& fields) {
  WeaponTable table;
  table.values.resize(fields.fields.size());
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    for (int number = 1; number <= fields.LoadedCount(); ++number) {
      const FieldDescriptor& field = fields.Field(number);
      // Checked for an empty value too: a field that lies nowhere is a fault of the file.
      const std::int32_t position = CheckedPosition(ValuePosition(field, weapon));
      WeaponValue& value = table.Value(number, weapon);
      // The read fills exactly the length it is handed, so the value gets its size first.
      value.assign(field.size, '\0');
      file.ReadAt(position, value);
    }
    ByteString& name = table.Name(weapon);
    name.assign(kNameRecordSize, '\0');
    file.ReadAt(NameRecordPosition(weapon), name);
  }
  return table;
}

WeaponTable LoadWeaponTable(ChannelTable& channels, const FieldTable& fields) {
  ChannelFile file(channels, kGameFileName, 1);
  WeaponTable table = ReadWeaponTable(file, fields);
  file.Close();
  return table;
}

bool WriteWeaponTable(BinaryFile& file, const FieldTable& fields, const WeaponTable& weapons) {
  // A missing murvo.exe was created empty by the load; writing the table into it would make
  // a file of values at scattered places that no game can use.
  const std::int64_t last = LastSlotByte(fields);
  // The limit is tested first because the cast would not preserve a larger number.
  if (last > std::numeric_limits<std::int32_t>::max() ||
      !file.HasByteAt(static_cast<std::int32_t>(last))) {
    return false;
  }
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    for (int number = 1; number <= fields.LoadedCount(); ++number) {
      const std::int32_t position = CheckedPosition(ValuePosition(fields.Field(number), weapon));
      // Where slots overlap, the later write decides the shared bytes, so the order of these loops
      // affects the result.
      file.WriteAt(position, weapons.Value(number, weapon));
    }
  }
  return true;
}

void ApplyWeaponTable(Console& console, ChannelTable& channels, const FieldTable& fields,
                      const WeaponTable& weapons) {
  // Returns before the file is opened, so another answer leaves it untouched.
  if (UpperCase(PromptText(console, kApplyQuestion)) != "Y") return;
  ChannelFile file(channels, kGameFileName, 1);
  const bool written = WriteWeaponTable(file, fields, weapons);
  // Closed before the message and the pause, so the file is not held open meanwhile.
  file.Close();
  console.PrintLine(written ? kAppliedMessage : kTooShortMessage);
  console.Pause(1);
}

}  // namespace murvo

#include "weapons/files/weapon_table.hpp"

#include <algorithm>

#include "fileio/channel_file.hpp"
#include "fileio/failure.hpp"

namespace murvo {

std::int64_t ValuePosition(const FieldDescriptor& field, int weapon) {
  return std::int64_t{weapon} * field.size + field.offset;
}

std::int32_t CheckedPosition(std::int64_t position) {
  if (position <= 0) StopWithError(failure::kBadRecordNumber);
  if (position > kLastFilePosition) StopWithError(failure::kOverflow);
  return static_cast<std::int32_t>(position);
}

std::int32_t NameRecordPosition(int weapon) {
  return static_cast<std::int32_t>(kNameRecordSize) * weapon + kNameRecordBase;
}

SlotExtent SlotsOf(const FieldDescriptor& field) {
  return {ValuePosition(field, 1), ValuePosition(field, kWeaponCount) + field.size - 1};
}

SlotExtent NameRecordSlots() {
  return {NameRecordPosition(1),
          NameRecordPosition(kWeaponCount) + std::int64_t{kNameRecordSize} - 1};
}

SlotPlacement PlacementOf(const FieldDescriptor& field) {
  if (ValuePosition(field, 1) <= 0) return SlotPlacement::kBeforeTheFile;
  if (ValuePosition(field, kWeaponCount) > kLastFilePosition) {
    return SlotPlacement::kBeyondTheLastPosition;
  }
  return SlotPlacement::kValid;
}

std::vector<MissingSlot> MissingSlots(const FieldTable& fields, std::int64_t file_size) {
  std::vector<MissingSlot> missing;
  for (int number = 1; number <= fields.LoadedCount(); ++number) {
    const FieldDescriptor& field = fields.Field(number);
    const SlotExtent slots = SlotsOf(field);
    if (PlacementOf(field) != SlotPlacement::kValid || (field.size > 0 && slots.last > file_size)) {
      missing.push_back({number, slots});
    }
  }
  const SlotExtent names = NameRecordSlots();
  if (names.last > file_size) missing.push_back({0, names});
  return missing;
}

bool HoldsEverySlot(BinaryFile& file, const FieldTable& fields) {
  // An empty file lacks every slot that takes a byte: the last of them is the one byte the
  // file is asked about, since a file that has it has every byte before it.
  std::int64_t last = 0;
  for (const MissingSlot& slot : MissingSlots(fields, 0)) last = std::max(last, slot.slots.last);
  return last <= kLastFilePosition && file.HasByteAt(static_cast<std::int32_t>(last)) &&
         MissingSlots(fields, last).empty();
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
  if (!HoldsEverySlot(file, fields)) return false;
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    for (int number = 1; number <= fields.LoadedCount(); ++number) {
      const std::int32_t position = CheckedPosition(ValuePosition(fields.Field(number), weapon));
      file.WriteAt(position, weapons.Value(number, weapon));
    }
  }
  return true;
}

}  // namespace murvo

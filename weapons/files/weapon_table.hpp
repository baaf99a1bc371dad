#pragma once
// The values of every field of the 40 weapons and the weapons' name records, as the game's
// executable (kGameFileName) holds them: where each lies, how they are read and how they are
// written back.
#include <array>
#include <cstdint>
#include <vector>

#include "fileio/binary_file.hpp"
#include "fileio/byte_string.hpp"
#include "fileio/channels.hpp"
#include "layouts/game_executable.hpp"
#include "weapons/files/field_table.hpp"

namespace murvo {

inline constexpr int kWeaponCount = 40;
inline constexpr std::size_t kNameRecordSize = 14;
// Weapon w's name record begins at 14 * w + this.
inline constexpr std::int32_t kNameRecordBase = 112233;

// A field's bytes for one weapon, exactly as in the game executable.
using WeaponValue = ByteString;

struct WeaponTable {
  // Indexed by field (1..fieldCount), then weapon (1..40).
  std::vector<std::array<WeaponValue, kWeaponCount>> values;
  // 14 bytes each: the name's length, its characters. Shown, never written back.
  std::array<ByteString, kWeaponCount> names;

  WeaponValue& Value(int field, int weapon) {
    return values[static_cast<std::size_t>(field - 1)][static_cast<std::size_t>(weapon - 1)];
  }
  const WeaponValue& Value(int field, int weapon) const {
    return values[static_cast<std::size_t>(field - 1)][static_cast<std::size_t>(weapon - 1)];
  }
  ByteString& Name(int weapon) { return names[static_cast<std::size_t>(weapon - 1)]; }
  const ByteString& Name(int weapon) const { return names[static_cast<std::size_t>(weapon - 1)]; }
};

// The exact position w * size + offset of a field's value for a weapon, before any check.
std::int64_t ValuePosition(const FieldDescriptor& field, int weapon);
// The position as a file position: failure 63 when it is 0 or less, 6 beyond 2147483647.
std::int32_t CheckedPosition(std::int64_t position);
std::int32_t NameRecordPosition(int weapon);

// The bytes that one field's values (or the name records) take, from weapon 1's first byte
// to weapon 40's last; empty (last < first) for a field of size 0.
struct SlotExtent {
  std::int64_t first;
  std::int64_t last;
};
SlotExtent SlotsOf(const FieldDescriptor& field);
SlotExtent NameRecordSlots();

// Where loading a field's values stops, if it does: weapon 1's value before the first byte
// (failure 63, "Bad record number"), or weapon 40's beyond the last position (failure 6,
// "Overflow"). Positions grow with the weapon, so these two decide for all 40.
enum class SlotPlacement { kValid, kBeforeTheFile, kBeyondTheLastPosition };
SlotPlacement PlacementOf(const FieldDescriptor& field);

// A slot that a file does not hold whole: a loaded field's values (field 1..fieldCount), or
// the name records (field 0).
struct MissingSlot {
  int field;
  SlotExtent slots;
};
// Every slot that a file of `file_size` bytes does not hold, the fields in the table's order
// and the name records last: a field that lies at no valid position (PlacementOf), or one
// whose values reach past the file's end (a field of size 0 takes no bytes). Empty when the
// file holds every slot, as the weapon table must before it is loaded or written.
std::vector<MissingSlot> MissingSlots(const FieldTable& fields, std::int64_t file_size);
// The same question of an open file, which is asked whether it has each slot's last byte.
bool HoldsEverySlot(BinaryFile& file, const FieldTable& fields);

WeaponTable ReadWeaponTable(BinaryFile& file, const FieldTable& fields);
// Opens murvo.exe on channel 1, reads every value and name record, closes it.
WeaponTable LoadWeaponTable(ChannelTable& channels, const FieldTable& fields);

// Every value of every weapon, weapon by weapon and field by field, so that where two slots
// overlap the later one decides. False, with nothing written, when the file does not hold
// every slot.
bool WriteWeaponTable(BinaryFile& file, const FieldTable& fields, const WeaponTable& weapons);

}  // namespace murvo

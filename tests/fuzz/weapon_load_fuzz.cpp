// The field description loader followed by the weapon table load, over any field description
// file and any game executable (both in memory; see game_files.hpp for the input's layout).
//
// Invariants:
// - neither load reads outside its buffers (AddressSanitizer);
// - the field table announces the count byte minus 1 entries, holds exactly the loaded ones,
//   and each holds what the file holds at its place (zeros past the end of the file);
// - the field loader reads no byte behind the last announced entry;
// - the weapon load stops with "Bad record number" (63) at a value position of 0 or less and
//   with "Overflow" (6) above 2147483647, and otherwise succeeds;
// - every loaded value is exactly its field's width and holds the executable's bytes at its
//   position; every name record holds the 14 bytes at 14 * w + 112233.
#include <cstdint>
#include <optional>

#include "fileio/failure.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/game_files.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/test_fixtures.hpp"
#include "weapons/files/value_codec.hpp"
#include "weapons/files/weapon_table.hpp"

namespace {

using namespace murvo;
using fuzz::BytesAt;

// The entries as the file lays them out, read independently of the loader.
void CheckFieldTable(const ByteString& file, const FieldTable& table, std::int64_t furthest) {
  const int count_byte = static_cast<std::uint8_t>(BytesAt(file, kCountBytePosition, 1)[0]);
  MURVO_INVARIANT(table.fieldCount == count_byte - 1);
  MURVO_INVARIANT(table.fields.size() == static_cast<std::size_t>(table.LoadedCount()));
  std::int64_t at = kCountBytePosition + 1;
  for (const FieldDescriptor& field : table.fields) {
    const auto length = static_cast<std::uint8_t>(BytesAt(file, at, 1)[0]);
    MURVO_INVARIANT(field.name == BytesAt(file, at + 1, length));
    MURVO_INVARIANT(field.offset == DecodeInt32Le(BytesAt(file, at + 1 + length, 4)));
    MURVO_INVARIANT(field.size == static_cast<std::uint8_t>(BytesAt(file, at + 5 + length, 1)[0]));
    at += static_cast<std::int64_t>(EntrySize(length));
  }
  MURVO_INVARIANT(furthest <= std::max<std::int64_t>(kCountBytePosition, at - 1));
}

// The failure the weapon load must stop with, if any: the first bad position in load order.
std::optional<int> ExpectedFailure(const FieldTable& fields) {
  std::optional<int> failure;
  fuzz::ForEachSlot(fields, [&](int, int, std::int64_t position, std::uint8_t) {
    if (failure) return;
    if (position <= 0) failure = failure::kBadRecordNumber;
    if (position > kLastFilePosition) failure = failure::kOverflow;
  });
  return failure;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::GameInput input(data, size);
  murvo::testing::CountingFile field_file(input.field_file());
  const FieldTable fields = ReadFieldTable(field_file);
  CheckFieldTable(input.field_file(), fields, field_file.furthest_read());

  const ByteString game = input.Game();
  murvo::testing::CountingFile game_file(game);
  const std::optional<int> expected = ExpectedFailure(fields);
  WeaponTable weapons;
  try {
    weapons = ReadWeaponTable(game_file, fields);
  } catch (const RunTimeFailure& stop) {
    MURVO_INVARIANT(expected && stop.number() == *expected);
    return 0;
  }
  MURVO_INVARIANT(!expected);
  MURVO_INVARIANT(game_file.bytes() == game);
  MURVO_INVARIANT(weapons.values.size() == fields.fields.size());
  fuzz::ForEachSlot(fields, [&](int number, int weapon, std::int64_t position, std::uint8_t width) {
    MURVO_INVARIANT(weapons.Value(number, weapon) == fuzz::BytesAt(game, position, width));
  });
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    MURVO_INVARIANT(weapons.Name(weapon) ==
                    fuzz::BytesAt(game, NameRecordPosition(weapon), kNameRecordSize));
  }
  return 0;
}

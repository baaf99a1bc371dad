// The weapon table apply: load a table from any field description file and game executable,
// change values the way value entry does, write the table back into the executable in memory.
//
// Invariants (the executable's image before and after the apply is compared):
// - no byte outside the value slots (w * size + offset, size bytes, for every field and
//   weapon) ever changes, and the file never grows;
// - the table is written exactly when the file holds every slot, name records included, and
//   a refused apply leaves the file as it was;
// - a value keeps its field's width, whatever value entry was given;
// - an apply with nothing changed writes back exactly the bytes that were loaded.
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "fileio/failure.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/game_files.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/test_fixtures.hpp"
#include "weapons/files/value_codec.hpp"
#include "weapons/files/value_rules.hpp"
#include "weapons/files/weapon_table.hpp"

namespace {

using namespace murvo;

constexpr std::size_t kChangeBytes = 12;

// One change as value entry makes it: a number for a numeric field, an upper-cased text
// (which also renames the weapon) for a text field, nothing for the other widths.
void Change(const FieldTable& fields, WeaponTable& weapons, const ByteString& bytes) {
  if (fields.LoadedCount() == 0) return;
  const int field = static_cast<std::uint8_t>(bytes[0]) % fields.LoadedCount() + 1;
  const int weapon = static_cast<std::uint8_t>(bytes[1]) % kWeaponCount + 1;
  const std::uint8_t width = fields.Field(field).size;
  if (ValueKindOf(width) == ValueKind::kText) {
    const ByteString text = UpperCase(ByteView(bytes).substr(3, ByteAt(bytes, 2) % 10));
    if (auto value = AcceptText(width, text)) {
      weapons.Value(field, weapon) = *value;
      weapons.Name(weapon) = NameRecordFor(text);
    }
    return;
  }
  double number = 0;
  if (ByteAt(bytes, 2) % 2 == 0) {
    std::memcpy(&number, bytes.data() + 3, sizeof number);  // any double, NaN included
  } else {
    std::int32_t whole = 0;
    std::memcpy(&whole, bytes.data() + 3, sizeof whole);
    number = whole;
  }
  if (auto value = AcceptNumber(width, number)) weapons.Value(field, weapon) = *value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::GameInput input(data, size);
  const ByteString change_count = input.Take(1);
  std::vector<ByteString> changes;
  for (int i = 0; !change_count.empty() && i < ByteAt(change_count, 0) % 16; ++i) {
    ByteString bytes = input.Take(kChangeBytes);
    bytes.resize(kChangeBytes, '\0');
    changes.push_back(std::move(bytes));
  }
  const ByteString before = input.Game();

  murvo::testing::CountingFile field_file(input.field_file());
  const FieldTable fields = ReadFieldTable(field_file);
  WeaponTable weapons;
  try {
    murvo::testing::CountingFile loaded_from(before);
    weapons = ReadWeaponTable(loaded_from, fields);
  } catch (const RunTimeFailure&) {
    return 0;  // a table that cannot be loaded is never applied
  }
  for (const ByteString& change : changes) Change(fields, weapons, change);

  // The slots as 0-based half-open ranges, in order, so that the bytes between them can be
  // compared in whole runs.
  std::vector<std::pair<std::int64_t, std::int64_t>> slots;
  std::int64_t last = NameRecordPosition(kWeaponCount) + std::int64_t{kNameRecordSize} - 1;
  fuzz::ForEachSlot(fields, [&](int number, int weapon, std::int64_t position, std::uint8_t width) {
    MURVO_INVARIANT(weapons.Value(number, weapon).size() == width);
    if (width == 0) return;
    last = std::max(last, position + width - 1);
    slots.emplace_back(position - 1, position - 1 + width);
  });
  std::sort(slots.begin(), slots.end());

  murvo::testing::CountingFile game_file(before);
  const bool written = WriteWeaponTable(game_file, fields, weapons);
  const ByteString& after = game_file.bytes();
  MURVO_INVARIANT(written == (last <= static_cast<std::int64_t>(before.size())));
  MURVO_INVARIANT(after.size() == before.size());
  if (!written) MURVO_INVARIANT(after == before && game_file.writes().empty());

  std::int64_t unchecked = 0;  // every byte before this lies in a slot or was compared
  const auto same_up_to = [&](std::int64_t end) {
    end = std::min(end, static_cast<std::int64_t>(before.size()));
    if (end <= unchecked) return;
    const auto from = static_cast<std::size_t>(unchecked);
    const auto count = static_cast<std::size_t>(end - unchecked);
    MURVO_INVARIANT(ByteView(after).substr(from, count) == ByteView(before).substr(from, count));
  };
  for (const auto& [begin, end] : slots) {
    same_up_to(begin);
    unchecked = std::max(unchecked, end);
  }
  same_up_to(static_cast<std::int64_t>(before.size()));
  if (changes.empty()) MURVO_INVARIANT(after == before);
  return 0;
}

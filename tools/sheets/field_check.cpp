/*
 * Checks a decoded field description file and returns what is wrong with it as lines of text.
 * CheckFieldFile starts with the file as a whole, goes on to each loaded entry, then compares the
 * entries in pairs, and ends with the weapon name records. What the entry pass learns about
 * placement decides which pairs are compared. Problems are gathered without stopping at the first,
 * and an empty list means none was found.
 */
#include "tools/sheets/field_check.hpp"

#include <algorithm>

#include "tools/text/cp437_text.hpp"
#include "tools/text/message_text.hpp"
#include "weapons/files/value_codec.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo::tool {

namespace {

std::string Bytes(std::int64_t first, std::int64_t last) {
  return first == last ? "byte " + std::to_string(first)
                       : "bytes " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

std::string EntryName(int number, const FieldDescriptor& field) {
  // Cut to a readable length: a file that is no field description file has names of noise.
  return "entry " + std::to_string(number) + " " + QuotedCell(Cp437ToUtf8(field.name));
}

// Field 0 stands for the weapon name records, which have no entry in the table; other numbers are
// entries counted from 1.
std::string MissingSlotText(const FieldTable& table, const MissingSlot& slot,
                            std::int64_t game_size) {
  const std::string what =
      slot.field == 0 ? "the weapon name records take "
                      : EntryName(slot.field, table.Field(slot.field)) + ": its values take ";
  return what + Bytes(slot.slots.first, slot.slots.last) + ", beyond the game executable's " +
         std::to_string(game_size) + " bytes";
}

// Without a game size the checks against the executable's end are skipped, and the others still
// run.
std::vector<std::string> CheckFieldFile(const DecodedFieldFile& file,
                                        std::optional<std::int64_t> game_size) {
  std::vector<std::string> problems;
  const FieldTable& table = file.table;
  // The position counts from 1, so a file of exactly that many bytes does have its count byte.
  if (file.file_size < static_cast<std::size_t>(kCountBytePosition)) {
    problems.push_back("the file has no count byte (" + std::to_string(file.file_size) +
                       " bytes): the editor finds no fields");
  }
  if (table.fieldCount > kEditorFieldCapacity) {
    problems.push_back("the count byte announces " + std::to_string(table.fieldCount) +
                       " entries; the editor holds " + std::to_string(kEditorFieldCapacity) +
                       " at most");
  }
  // With 3 complete entries out of 5 loaded, the file ends inside entry 4.
  if (file.complete_entries < table.LoadedCount()) {
    problems.push_back("the file ends inside entry " + std::to_string(file.complete_entries + 1) +
                       " of " + std::to_string(table.LoadedCount()) +
                       "; the missing bytes read as zero");
  }

  // Indexed by entry number - 1. An entry is marked once its values have positions the editor can
  // reach, even if they lie beyond the end of this executable.
  std::vector<bool> placed(table.fields.size(), false);
  const std::vector<MissingSlot> missing =
      game_size ? MissingSlots(table, *game_size) : std::vector<MissingSlot>{};
  auto beyond = [&](int number) {
    return std::any_of(missing.begin(), missing.end(),
                       [number](const MissingSlot& slot) { return slot.field == number; });
  };
  for (int number = 1; number <= table.LoadedCount(); ++number) {
    const FieldDescriptor& field = table.Field(number);
    const std::string name = EntryName(number, field);
    const SlotExtent slots = SlotsOf(field);
    const SlotPlacement placement = PlacementOf(field);
    // Weapon 1 is named at the low end and weapon 40 at the high end, the two ends of a field's
    // run of values.
    if (placement == SlotPlacement::kBeforeTheFile) {
      problems.push_back(name + ": weapon 1's value would lie at position " +
                         std::to_string(slots.first) +
                         ", and the editor would stop with \"Bad record number\"");
    } else if (placement == SlotPlacement::kBeyondTheLastPosition) {
      problems.push_back(name + ": weapon 40's value would lie at position " +
                         std::to_string(ValuePosition(field, kWeaponCount)) +
                         ", and the editor would stop with \"Overflow\"");
    } else {
      placed[static_cast<std::size_t>(number - 1)] = true;
      if (beyond(number)) {
        // The game size is set here: without one, missing is empty and beyond finds nothing.
        problems.push_back(MissingSlotText(table, {number, slots}, *game_size));
      }
    }
    // Sizes are judged whatever the placement, so one entry can add two problems.
    if (field.size == 0 || field.size == 3) {
      problems.push_back(name + ": size " + std::to_string(field.size) +
                         " is no value the editor can show or change");
    } else if (ValueKindOf(field.size) == ValueKind::kText && field.size != kNameRecordSize) {
      problems.push_back(name + ": a text field of size " + std::to_string(field.size) +
                         "; text values are 14 bytes wide");
    }
  }

  // b starts behind a, so each pair is met once and no entry is compared with itself.
  for (int a = 1; a <= table.LoadedCount(); ++a) {
    for (int b = a + 1; b <= table.LoadedCount(); ++b) {
      const FieldDescriptor& first = table.Field(a);
      const FieldDescriptor& second = table.Field(b);
      // Entries already reported as out of reach have no usable extent to compare, and a size of 0
      // has no bytes to share.
      if (!placed[static_cast<std::size_t>(a - 1)] || !placed[static_cast<std::size_t>(b - 1)] ||
          first.size == 0 || second.size == 0) {
        continue;
      }
      const SlotExtent x = SlotsOf(first);
      const SlotExtent y = SlotsOf(second);
      // Both ends are inclusive: extents 10-13 and 13-20 give 13 to 13 and share one byte, while
      // 10-13 and 14-20 give 14 to 13 and share none.
      const std::int64_t from = std::max(x.first, y.first);
      const std::int64_t to = std::min(x.last, y.last);
      if (from <= to) {
        problems.push_back(EntryName(a, first) + " and " + EntryName(b, second) +
                           ": their values share " + Bytes(from, to));
      }
    }
  }

  // Relies on MissingSlots putting the name records last in its list; any other order would make
  // back() describe a field instead.
  if (beyond(0)) problems.push_back(MissingSlotText(table, missing.back(), *game_size));
  return problems;
}

}  // namespace murvo::tool

// The weapon sheet's import over any text and over sheets made the way people and spreadsheets
// make them: any delimiter, the weapon column anywhere, any subset of rows and of field
// columns, cells kept as exported, changed, or garbage, records kept or broken.
//
// Invariants (the game's image before and after the planned changes are applied):
// - no byte outside the slot of a cell the sheet names (a field column of its header and a
//   weapon number of one of its rows) is ever written, and the image never grows;
// - a plan with problems holds no change;
// - a sheet exported from the image, cut to any rows and columns, plans no change;
// - the planned values, applied and exported again, show as the cells that planned them.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fileio/memory_file.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tools/sheets/csv.hpp"
#include "tools/sheets/weapon_sheet.hpp"
#include "tools/text/cell_numbers.hpp"

namespace {

using namespace murvo;
using namespace murvo::tool;

const std::vector<FieldDescriptor> kFields = {
    {"Name", 112233, 14}, {"Damage", 500, 2}, {"Ammo", 700, 1},
    {"Price", 800, 4},    {"Spare", 1000, 0}, {"Motto", 2000, 14},
};
constexpr std::size_t kGameSize = 113000;

FieldTable Fields() {
  FieldTable fields;
  fields.fieldCount = static_cast<int>(kFields.size());
  fields.fields = kFields;
  return fields;
}

// Which fields and weapons the sheet names, read without the importer's own code paths.
struct Named {
  std::set<int> fields;
  std::set<int> weapons;
};

Named NamedCells(std::string_view csv) {
  Named named;
  const CsvReadResult read = ReadCsv(csv, DetectDelimiter(csv));
  if (read.error || read.records.empty()) return named;
  std::size_t weapon_column = read.records[0].cells.size();
  for (std::size_t at = 0; at < read.records[0].cells.size(); ++at) {
    const std::string& cell = read.records[0].cells[at];
    if (cell == kWeaponColumn) weapon_column = at;
    for (std::size_t f = 0; f < kFields.size(); ++f) {
      if (cell == std::string(kFields[f].name)) named.fields.insert(static_cast<int>(f + 1));
    }
  }
  for (std::size_t row = 1; row < read.records.size(); ++row) {
    const auto& cells = read.records[row].cells;
    if (weapon_column >= cells.size()) continue;
    if (auto number = ParseWhole(cells[weapon_column], 1, kWeaponCount)) {
      named.weapons.insert(static_cast<int>(*number));
    }
  }
  return named;
}

// Applies the plan to a copy of the image and checks where it wrote.
ByteString CheckedApply(const ByteString& game, const FieldTable& fields, const ImportPlan& plan,
                        std::string_view csv) {
  if (!plan.problems.empty()) MURVO_INVARIANT(plan.changes.empty());
  MemoryFile file(game);
  ApplyWeaponChanges(file, fields, plan.changes);
  const ByteString& after = file.bytes();
  MURVO_INVARIANT(after.size() == game.size());
  const Named named = NamedCells(csv);
  std::vector<bool> allowed(game.size(), false);
  for (const int field : named.fields) {
    for (const int weapon : named.weapons) {
      const FieldDescriptor& descriptor = fields.Field(field);
      const std::int64_t first = ValuePosition(descriptor, weapon) - 1;
      for (std::int64_t i = first; i < first + descriptor.size; ++i) {
        allowed[static_cast<std::size_t>(i)] = true;
      }
    }
  }
  for (std::size_t i = 0; i < game.size(); ++i) {
    if (after[i] != game[i]) MURVO_INVARIANT(allowed[i]);
  }
  return after;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const FieldTable fields = Fields();
  ByteString game(kGameSize, '\0');
  const std::string seed = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 64));
  for (std::size_t i = 0; !seed.empty() && i < game.size(); ++i) {
    game[i] = static_cast<char>(seed[i % seed.size()] ^ static_cast<char>(i * 7));
  }
  MemoryFile loaded(game);
  const WeaponTable weapons = ReadWeaponTable(loaded, fields);
  const bool force = input.ConsumeBool();

  // The exported sheet, cut and changed.
  const CsvReadResult exported = ReadCsv(ExportWeaponSheet(fields, weapons));
  MURVO_INVARIANT(!exported.error);
  const std::size_t columns = exported.records[0].cells.size();
  std::vector<std::size_t> kept;
  for (std::size_t at = 0; at < columns; ++at) {
    if (at == 0 || input.ConsumeBool()) kept.push_back(at);
  }
  std::vector<std::size_t> order = kept;
  for (std::size_t i = order.size(); i > 1; --i) {
    std::swap(order[i - 1], order[input.ConsumeIntegralInRange<std::size_t>(0, i - 1)]);
  }
  std::vector<std::vector<std::string>> rows;
  for (std::size_t row = 0; row < exported.records.size(); ++row) {
    if (row > 0 && !input.ConsumeBool()) continue;
    std::vector<std::string> cells;
    cells.reserve(order.size());
    for (const std::size_t at : order) cells.push_back(exported.records[row].cells[at]);
    rows.push_back(std::move(cells));
  }
  const char delimiter = std::string(",;\t")[input.ConsumeIntegralInRange(0, 2)];
  auto text_of = [&] {
    std::string csv;
    for (const auto& cells : rows) csv += CsvLine(cells, delimiter);
    return csv;
  };
  const std::string unchanged = text_of();
  const ImportPlan same = PlanWeaponImport(unchanged, "sheet.csv", fields, weapons, force);
  MURVO_INVARIANT(same.problems.empty() && same.changes.empty());

  // Cells changed to what the input says, the header and the weapon numbers included: mostly
  // values a field takes, so that the plans have changes to write.
  while (input.remaining_bytes() > 0 && rows.size() > 0) {
    auto& cells = rows[input.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1)];
    std::string& cell = cells[input.ConsumeIntegralInRange<std::size_t>(0, cells.size() - 1)];
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0:
        cell = std::to_string(input.ConsumeIntegralInRange<std::int64_t>(-5, 70000));
        break;
      case 1:
        cell = "&H" + std::to_string(input.ConsumeIntegralInRange(0, 9999));
        break;
      case 2:
        cell = std::to_string(input.ConsumeIntegralInRange(1, kWeaponCount));
        break;
      default:
        cell = input.ConsumeRandomLengthString(16);
    }
  }
  const std::string changed = text_of();
  const ImportPlan plan = PlanWeaponImport(changed, "sheet.csv", fields, weapons, force);
  const ByteString after = CheckedApply(game, fields, plan, changed);
  if (plan.problems.empty() && !plan.changes.empty()) {
    MemoryFile patched(after);
    const WeaponTable again = ReadWeaponTable(patched, fields);
    for (const CellChange& change : plan.changes) {
      MURVO_INVARIANT(ValueCell(fields.Field(change.field).size,
                                again.Value(change.field, change.weapon)) == change.after);
    }
    // The change shared as a partial sheet makes exactly the same bytes in the game it came
    // from: a value a sheet wrote, a sheet can write again.
    const ImportPlan shared =
        PlanWeaponImport(DiffWeaponSheet(fields, weapons, again), "diff.csv", fields, weapons);
    MURVO_INVARIANT(shared.problems.empty());
    MemoryFile copy(game);
    ApplyWeaponChanges(copy, fields, shared.changes);
    MURVO_INVARIANT(copy.bytes() == after);
  }

  // And the raw bytes as a sheet.
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  CheckedApply(game, fields, PlanWeaponImport(raw, "raw.csv", fields, weapons, force), raw);
  return 0;
}

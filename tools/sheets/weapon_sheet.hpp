#pragma once
// The 40 weapons as a spreadsheet: a row a weapon, its number (column "weapon", 1 to 40) and
// its name first, then a column a field, each cell the value as the editor shows it, and
// last a record of the bytes the weapon held when the sheet was written.
//
// Read back, a sheet becomes the changes that value entry would have made, every cell checked
// before any of them is used. Rows are matched by their weapon number, so a sorted sheet or
// one of a few rows changes the weapons it names and no others; a sheet may hold any subset
// of the field columns. The record lets the import tell a cell the user changed from one that
// still shows what the export wrote: the latter is left alone even where the game has
// changed since, and the former refuses the import when its weapon has changed since.
// The record is a text cell ("v1:" and hex digits), which spreadsheets keep as it is.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/binary_file.hpp"
#include "fileio/byte_string.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo::tool {

inline constexpr std::string_view kWeaponColumn = "weapon";
inline constexpr std::string_view kNameColumn = "name";
inline constexpr std::string_view kRecordColumn = "held at export";

// The editor's display text as a cell: a number without the blank that stands for its sign,
// a text without the NUL bytes that pad it (they show as blanks), in UTF-8.
std::string ValueCell(std::uint8_t size, ByteView value);
// The weapon list's name text (bytes 2-14 of the record) the same way.
std::string NameCell(ByteView record);

std::string ExportWeaponSheet(const FieldTable& fields, const WeaponTable& weapons);

// The change from `first` to `second` as a partial sheet, to share a mod without the game:
// the weapons and the field columns that differ, `second`'s values, and `first`'s record of
// what each weapon held, so that an import makes exactly that change in a copy of `first`
// and refuses a copy that differs from it in those weapons.
std::string DiffWeaponSheet(const FieldTable& fields, const WeaponTable& first,
                            const WeaponTable& second);

struct CellChange {
  int line = 0;
  int weapon = 0;
  int field = 0;
  WeaponValue value;   // the bytes to write
  std::string before;  // cells as the sheet shows them
  std::string after;
};

struct ImportPlan {
  std::vector<CellChange> changes;  // weapon by weapon, field by field
  std::vector<std::string> problems;
  // All the problems; `problems` keeps the first kProblemsShown, so that a sheet of millions
  // of bad lines costs a screenful of text.
  std::size_t problem_count = 0;
  // Cells that were taken, but not exactly as written (upper-cased).
  std::vector<std::string> notes;
};

// `force` writes the changed cells of weapons that have changed in the game since the export.
// Columns headed by one of `ignored_columns` (a modder's notes) are not read.
ImportPlan PlanWeaponImport(std::string_view csv, const std::string& csv_name,
                            const FieldTable& fields, const WeaponTable& weapons,
                            bool force = false, std::span<const std::string> ignored_columns = {});

// Writes the changed values only, each into its own slot.
void ApplyWeaponChanges(BinaryFile& game, const FieldTable& fields,
                        const std::vector<CellChange>& changes);

// Why the table cannot be read from, or written to, a game executable of this length: a value
// at no valid position, or one past the file's end. Nothing when every slot is in the file.
std::optional<std::string> SlotProblem(const FieldTable& fields, std::int64_t game_size);

}  // namespace murvo::tool

/*
 * Turns the weapon table into a CSV sheet, checks an edited sheet against that table, and writes
 * the accepted differences into the game file. Export and import share HeaderCells, ValueCell and
 * NameCell, so a cell left alone equals what the export would show. Planner goes from header to
 * rows to cells and gathers problems and changes in one plan, which comes back without changes if
 * there was a problem. ApplyWeaponChanges writes planned values at the positions their field and
 * weapon give, and SlotProblem tells whether a file of a given size holds the slots.
 */
#include "tools/weapon_sheet.hpp"

#include "tools/cell_numbers.hpp"
#include "tools/cp437_text.hpp"
#include "tools/csv.hpp"
#include "tools/field_check.hpp"
#include "weapons/value_codec.hpp"
#include "weapons/value_rules.hpp"

namespace murvo::tool {

namespace {

constexpr std::string_view kNameColumn = "name";

// Only NULs at the end go; one inside the text stays, so "A\0B\0\0" keeps three characters. The
// result is a view into `text`, which must outlive it.
ByteView WithoutPadding(ByteView text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}

// This walks the vector while the row checks count with LoadedCount(), so the two must agree for
// header and rows to have one width.
std::vector<std::string> HeaderCells(const FieldTable& fields) {
  std::vector<std::string> cells = {std::string(kNameColumn)};
  for (const FieldDescriptor& field : fields.fields) cells.push_back(Cp437ToUtf8(field.name));
  return cells;
}

// Good for one run, since Run moves plan_ out. The file name and both tables are held by reference
// and must outlive it.
class Planner {
 public:
  Planner(const std::string& csv_name, const FieldTable& fields, const WeaponTable& weapons)
      : csv_name_(csv_name), fields_(fields), weapons_(weapons) {}

  ImportPlan Run(std::string_view csv) {
    const CsvReadResult read = ReadCsv(csv);
    if (read.error) {
      Problem(read.error->line, read.error->message);
      return std::move(plan_);
    }
    if (read.records.empty()) {
      plan_.problems.push_back(csv_name_ + ": no header line");
      return std::move(plan_);
    }
    // Cells are found by column index alone, so with a header that does not match, values could be
    // checked against the wrong field.
    if (!CheckHeader(read.records.front())) return std::move(plan_);
    const std::size_t rows = read.records.size() - 1;
    // Record 0 is the header, so a record's index is its weapon number. Both bounds are needed: a
    // sheet that is too short or too long still has its rows checked.
    for (std::size_t row = 1; row <= rows && row <= kWeaponCount; ++row) {
      CheckRow(read.records[row], static_cast<int>(row));
    }
    if (rows > kWeaponCount) {
      // With at least one row too many this record exists: for 40 weapons it is records[41], the
      // 41st weapon row.
      Problem(read.records[kWeaponCount + 1].line,
              "more than " + std::to_string(kWeaponCount) + " weapon rows");
    } else if (rows < kWeaponCount) {
      plan_.problems.push_back(csv_name_ + ": " + std::to_string(rows) + " weapon rows where " +
                               std::to_string(kWeaponCount) + " are needed");
    }
    // One bad cell discards the good changes as well, so a plan is applied whole or not at all.
    if (!plan_.problems.empty()) plan_.changes.clear();
    return std::move(plan_);
  }

 private:
  void Problem(int line, const std::string& message) {
    plan_.problems.push_back(csv_name_ + ":" + std::to_string(line) + ": " + message);
  }

  bool CheckHeader(const CsvRecord& header) {
    const std::vector<std::string> expected = HeaderCells(fields_);
    if (header.cells.size() != expected.size()) {
      Problem(header.line, std::to_string(header.cells.size()) + " columns where the " +
                               std::to_string(fields_.LoadedCount()) +
                               " fields of the field description file and the name need " +
                               std::to_string(expected.size()));
      return false;
    }
    bool good = true;
    for (std::size_t column = 0; column < expected.size(); ++column) {
      if (header.cells[column] != expected[column]) {
        Problem(header.line, "column " + std::to_string(column + 1) + " is headed \"" +
                                 header.cells[column] + "\" where \"" + expected[column] +
                                 "\" belongs");
        good = false;
      }
    }
    return good;
  }

  // Columns count from 1 and the name takes the first, so field 2 is reported as column 3.
  std::string CellPlace(int weapon, int field) const {
    return "weapon " + std::to_string(weapon) + ", column " + std::to_string(field + 1) + " \"" +
           Cp437ToUtf8(fields_.Field(field).name) + "\"";
  }

  void CheckRow(const CsvRecord& record, int weapon) {
    if (record.cells.size() != static_cast<std::size_t>(fields_.LoadedCount()) + 1) {
      Problem(record.line,
              "weapon " + std::to_string(weapon) + ": " + std::to_string(record.cells.size()) +
                  " cells where the header has " + std::to_string(fields_.LoadedCount() + 1));
      return;
    }
    std::optional<ByteString> new_name;
    // The fields come before the name cell, because a text field changed in this row may set
    // new_name, which the name check needs.
    for (int field = 1; field <= fields_.LoadedCount(); ++field) {
      CheckCell(record, weapon, field, new_name);
    }
    const std::string& name = record.cells[0];
    const bool same_name = name == NameCell(weapons_.Name(weapon));
    // The name cell may show the old name or the one a text field in this row gives. If that field
    // turns an empty name into PLASMA, both "" and "PLASMA" pass and other text is a problem.
    if (!same_name && !(new_name && name == NameCell(*new_name))) {
      Problem(record.line, "weapon " + std::to_string(weapon) + ": the name \"" + name +
                               "\" differs from \"" + NameCell(weapons_.Name(weapon)) +
                               "\"; names change with a text field's column, not this one");
    }
  }

  void CheckCell(const CsvRecord& record, int weapon, int field,
                 std::optional<ByteString>& new_name) {
    const std::string& cell = record.cells[static_cast<std::size_t>(field)];
    const std::uint8_t size = fields_.Field(field).size;
    const WeaponValue& current = weapons_.Value(field, weapon);
    const std::string shown = ValueCell(size, current);
    // An untouched cell must pass before the range check, as the file may hold what entry refuses:
    // a 2-byte -1 is shown as "-1", while entry takes 0-32767.
    if (cell == shown) return;

    std::optional<WeaponValue> value;
    std::optional<ByteString> renamed;
    switch (ValueKindOf(size)) {
      case ValueKind::kNone:
        Problem(record.line, CellPlace(weapon, field) + ": a field of size " +
                                 std::to_string(size) + " takes no value; leave the cell empty");
        return;
      case ValueKind::kText: {
        TextError error;
        // Converted before it is measured, so the length counts CP437 bytes: an e with an acute
        // accent is two bytes in UTF-8 but one here.
        const ByteString text = UpperCase(Utf8ToCp437(cell, error));
        if (!error.message.empty()) {
          Problem(record.line, CellPlace(weapon, field) + ": " + error.message);
          return;
        }
        value = AcceptText(size, text);
        if (!value) {
          Problem(record.line, CellPlace(weapon, field) + ": \"" + cell + "\" has " +
                                   std::to_string(text.size()) + " characters, at most " +
                                   std::to_string(size - 1) + " fit");
          return;
        }
        renamed = NameRecordFor(text);
        break;
      }
      default: {
        // Blanks around a number are no edit, so " -1 " over a held -1 skips the range check too.
        if (TrimBlanks(cell) == TrimBlanks(shown)) return;
        const auto number = ParseDecimal(cell);
        if (!number) {
          Problem(record.line, CellPlace(weapon, field) + ": \"" + cell + "\" is not a number");
          return;
        }
        // A fraction is rounded, not refused: in one byte 254.5 becomes 254 and 254.6 becomes 255.
        value = AcceptNumber(size, *number);
        if (!value) {
          Problem(record.line, CellPlace(weapon, field) + ": " + std::string(TrimBlanks(cell)) +
                                   " is outside " + std::string(RangeOf(size)->text));
          return;
        }
      }
    }
    if (renamed) new_name = renamed;
    // Different text can encode to the bytes already held, as "1000.0" does over 1000, and then
    // there is nothing to write.
    if (*value == current) return;
    plan_.changes.push_back(
        CellChange{record.line, weapon, field, *value, shown, ValueCell(size, *value)});
  }

  const std::string& csv_name_;
  const FieldTable& fields_;
  const WeaponTable& weapons_;
  ImportPlan plan_;
};

}  // namespace

std::string ValueCell(std::uint8_t size, ByteView value) {
  const ByteString shown = FormatValue(size, value);
  switch (ValueKindOf(size)) {
    case ValueKind::kText:
      return Cp437ToUtf8(WithoutPadding(shown));
    case ValueKind::kNone:
      return {};
    default:
      // Drops the blank in front of a number without a minus sign, so 255 begins with its digit
      // and -1 stays as it is.
      return shown.substr(shown.front() == ' ' ? 1 : 0);
  }
}

std::string NameCell(ByteView record) {
  // Skips the length byte without consulting it. For an empty record min gives 0, where substr(1)
  // would throw.
  return Cp437ToUtf8(WithoutPadding(record.substr(std::min<std::size_t>(1, record.size()))));
}

std::string ExportWeaponSheet(const FieldTable& fields, const WeaponTable& weapons) {
  std::string csv = CsvLine(HeaderCells(fields));
  // Rows carry no weapon number; their order alone tells the import which weapon each belongs to.
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    std::vector<std::string> cells = {NameCell(weapons.Name(weapon))};
    for (int field = 1; field <= fields.LoadedCount(); ++field) {
      cells.push_back(ValueCell(fields.Field(field).size, weapons.Value(field, weapon)));
    }
    csv += CsvLine(cells);
  }
  return csv;
}

ImportPlan PlanWeaponImport(std::string_view csv, const std::string& csv_name,
                            const FieldTable& fields, const WeaponTable& weapons) {
  return Planner(csv_name, fields, weapons).Run(csv);
}

void ApplyWeaponChanges(BinaryFile& game, const FieldTable& fields,
                        const std::vector<CellChange>& changes) {
  // A change names its field by number, so `fields` must be the table the plan was made with.
  for (const CellChange& change : changes) {
    game.WriteAt(CheckedPosition(ValuePosition(fields.Field(change.field), change.weapon)),
                 change.value);
  }
}

std::optional<std::string> SlotProblem(const FieldTable& fields, std::int64_t game_size) {
  for (int number = 1; number <= fields.LoadedCount(); ++number) {
    const FieldDescriptor& field = fields.Field(number);
    if (PlacementOf(field) != SlotPlacement::kValid) {
      return EntryName(number, field) + " lies at no valid position (see cfg-check)";
    }
    const std::int64_t last = SlotsOf(field).last;
    // Positions count from 1, so a slot may end at game_size itself: last byte 200081 fits a file
    // of 200081 bytes. A field of size 0 has no bytes to reach for.
    if (field.size > 0 && last > game_size) {
      return EntryName(number, field) + " reaches byte " + std::to_string(last) +
             " of a game executable of " + std::to_string(game_size) + " bytes";
    }
  }
  // Checked even when no field is loaded, since the sheet's name column is read from these
  // records.
  const std::int64_t last_name = NameRecordSlots().last;
  if (last_name > game_size) {
    return "the weapon name records reach byte " + std::to_string(last_name) +
           " of a game executable of " + std::to_string(game_size) + " bytes";
  }
  return std::nullopt;
}

}  // namespace murvo::tool

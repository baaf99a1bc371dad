/*
 * Writes the weapons' values as a CSV sheet and turns an edited sheet back into a list of changes
 * for the game executable. Each exported row ends with a record cell, the bytes the weapon held at
 * that time. On import, Planner compares the sheet, that record and the game's present values,
 * which tells a user's edit from a change made in the game since the export. The header settles
 * what each column means, then rows are checked one by one into a single plan. Planning writes
 * nothing to the game; ApplyWeaponChanges does that afterwards.
 */
#include "tools/sheets/weapon_sheet.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <utility>

#include "text/hex_digits.hpp"
#include "tools/sheets/csv.hpp"
#include "tools/sheets/field_check.hpp"
#include "tools/text/cell_numbers.hpp"
#include "tools/text/cp437_text.hpp"
#include "tools/text/message_text.hpp"
#include "weapons/files/value_codec.hpp"
#include "weapons/files/value_rules.hpp"

namespace murvo::tool {

namespace {

// RecordBytes refuses a cell without this prefix. The prefix also keeps a record whose hex happens
// to be digits only from looking like a number to a spreadsheet.
constexpr std::string_view kRecordVersion = "v1:";

// Takes NUL bytes off the end only; one inside the text stays. The result is a view into the
// argument, which must outlive it.
ByteView WithoutPadding(ByteView text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}

std::vector<std::string> HeaderCells(const FieldTable& fields) {
  // The order must match the order in which ExportWeaponSheet fills a row: weapon, name, the
  // fields, the record.
  std::vector<std::string> cells = {std::string(kWeaponColumn), std::string(kNameColumn)};
  for (const FieldDescriptor& field : fields.fields) cells.push_back(Cp437ToUtf8(field.name));
  cells.emplace_back(kRecordColumn);
  return cells;
}

// The bytes a weapon holds: its name record, then every field's value in the table's order.
ByteString WeaponBytes(const FieldTable& fields, const WeaponTable& weapons, int weapon) {
  ByteString bytes = weapons.Name(weapon);
  // Nothing separates the values, so RecordOf can cut them apart only with the sizes of the same
  // field table.
  for (int field = 1; field <= fields.LoadedCount(); ++field) bytes += weapons.Value(field, weapon);
  return bytes;
}

std::string RecordCell(ByteView bytes) {
  std::string cell(kRecordVersion);
  // The cast keeps bytes above 127 from turning negative where char is signed; byte 0x92 has to
  // become "92".
  for (const char c : bytes) AppendHex(static_cast<unsigned char>(c), 2, cell, HexLetters::kSmall);
  return cell;
}

// Undoes RecordCell: "v1:41ff" gives the two bytes 0x41 and 0xFF. A wrong prefix, an odd number of
// digits or a character that is no hex digit gives nothing. Whether the length suits the field
// table is for RecordOf to decide.
std::optional<ByteString> RecordBytes(std::string_view cell) {
  cell = TrimBlanks(cell);
  if (!cell.starts_with(kRecordVersion)) return std::nullopt;
  cell.remove_prefix(kRecordVersion.size());
  // The loop below reads digits in pairs and would run past the end of an odd cell.
  if (cell.size() % 2 != 0) return std::nullopt;
  ByteString bytes;
  for (std::size_t i = 0; i < cell.size(); i += 2) {
    const int high = HexDigitValue(cell[i]);
    const int low = HexDigitValue(cell[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>((high << 4) | low);
  }
  return bytes;
}

// Header names are matched without regard to letter case: spreadsheets and people retype
// them ("damage" for "Damage").
std::string Folded(std::string_view name) {
  std::string folded(name);
  // Only A to Z change. The bytes of longer UTF-8 characters stay as they are, so accented
  // capitals and small letters remain different names.
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// Why a cell is refused when it is a UTF-8 text misread by the program that opened the sheet
// (where the usual advice, a \xNN escape, would write the misreading into the game).
std::optional<std::string> MisreadCause(std::string_view cell) {
  const std::optional<std::string> original = MisreadUtf8(cell);
  if (!original) return std::nullopt;
  return QuotedCell(cell) + " is UTF-8 read as Latin-1 (" + QuotedCell(*original) +
         " read as UTF-8); open the CSV file as Unicode (UTF-8)";
}

// Excel's first line naming the delimiter ("sep=;"). It is no header: the line is left
// empty, so that every other line keeps its number.
struct SheetText {
  std::string text;
  // Empty when the sheet has no such line; Run then detects the delimiter from the text.
  std::optional<char> delimiter;
};
SheetText WithoutSeparatorLine(std::string_view csv) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::size_t start = csv.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  // Without a line feed, find gives npos, and substr cuts the oversized count down to the rest of
  // the text.
  std::string_view first = csv.substr(start, csv.find('\n', start) - start);
  if (first.ends_with('\r')) first.remove_suffix(1);
  if (first.size() != 5 || Folded(first.substr(0, 4)) != "sep=") return {std::string(csv), {}};
  return {std::string(csv.substr(0, start)) + std::string(csv.substr(start + first.size())),
          first.back()};
}

// What a column of the sheet holds.
struct Column {
  enum class Kind { kWeapon, kName, kRecord, kField, kIgnored } kind = Kind::kField;
  // The field's number, counted from 1. It stays 0 for the other kinds and for a header that
  // matches no field; ReadHeader reports the latter as a problem, so CheckRow never meets a field
  // column with 0.
  int field = 0;
};

// Checks one sheet against one game and gathers the result in plan_. An object serves for a single
// Run, since columns and conflicts pile up in it and the plan is moved out at the end.
class Planner {
 public:
  Planner(const std::string& csv_name, const FieldTable& fields, const WeaponTable& weapons,
          bool force, std::span<const std::string> ignored_columns)
      : csv_name_(csv_name),
        fields_(fields),
        weapons_(weapons),
        force_(force),
        ignored_columns_(ignored_columns) {}

  ImportPlan Run(std::string_view csv) {
    const SheetText sheet = WithoutSeparatorLine(csv);
    if (const std::optional<CsvError> problem = SheetTextProblem(sheet.text)) {
      Problem(problem->line, problem->message);
      return std::move(plan_);
    }
    // Row by row: a sheet of millions of lines is never held as millions of records.
    CsvReader reader(sheet.text, sheet.delimiter.value_or(DetectDelimiter(sheet.text)));
    CsvRecord record;
    const bool has_header = reader.Next(record);
    if (has_header && ReadHeader(record)) {
      // For each weapon, the line of the row that claimed it; 0 means none yet, as lines count
      // from 1.
      std::array<int, kWeaponCount> line_of_weapon{};
      while (reader.Next(record)) CheckRow(record, line_of_weapon);
    } else {
      while (reader.Next(record)) {
        // read on only to find a line that is no CSV, which outranks the header's problems
      }
    }
    // Looked at only after the loops, because a mistake may stand on the last line. By then the
    // rows before it may have left changes and problems in the plan, and these are dropped.
    if (reader.error()) {
      // A sheet that is not CSV throughout: its one problem is that.
      plan_ = ImportPlan{};
      Problem(reader.error()->line, reader.error()->message);
      return std::move(plan_);
    }
    if (!has_header) {
      AddProblem(csv_name_ + ": no header line");
      return std::move(plan_);
    }
    // All conflicts together make one problem that lists the weapons by number and name. It has to
    // be added before the test below, so that a conflict alone also empties the changes.
    if (!conflicts_.empty() && !force_) {
      std::string names;
      for (const int weapon : conflicts_) {
        names += (names.empty() ? "" : ", ") + std::to_string(weapon) + " " +
                 QuotedCell(NameCell(weapons_.Name(weapon)));
      }
      AddProblem(csv_name_ + ": changed in the game since the export and in the sheet: weapon" +
                 (conflicts_.size() == 1 ? " " : "s ") + names +
                 "; export again, or --force to write the sheet's cells anyway");
    }
    // All or nothing: one refused cell anywhere means that no cell of the sheet is written. The
    // notes are kept.
    if (plan_.problem_count > 0) plan_.changes.clear();
    // Makes the order independent of how rows and columns were arranged in the sheet. No two
    // changes compare equal, because a weapon has one row and a field one column.
    std::sort(plan_.changes.begin(), plan_.changes.end(),
              [](const CellChange& a, const CellChange& b) {
                return std::pair(a.weapon, a.field) < std::pair(b.weapon, b.field);
              });
    return std::move(plan_);
  }

 private:
  // Listed up to a screenful, then only counted.
  void AddProblem(std::string problem) {
    // Past the limit only the count grows, so problem_count and not the list's size tells how many
    // there were.
    if (plan_.problems.size() < kProblemsShown) plan_.problems.push_back(std::move(problem));
    ++plan_.problem_count;
  }

  void Problem(int line, const std::string& message) {
    AddProblem(csv_name_ + ":" + std::to_string(line) + ": " + message);
  }

  // Fills columns_ and reports every problem of the header in one pass, not just the first. True
  // means that this call added none and the rows can be checked.
  bool ReadHeader(const CsvRecord& header) {
    const std::size_t before = plan_.problem_count;
    // Fields of one name are taken in their order: the second column so headed is the second.
    std::map<std::string, int> columns_so_headed;
    bool has_weapon = false;
    for (std::size_t at = 0; at < header.cells.size(); ++at) {
      const std::string& cell = header.cells[at];
      const std::string folded = Folded(cell);
      const std::string place = "column " + std::to_string(at + 1) + " ";
      Column column;
      // Comes first, so even the tool's own columns can be ignored. Without the record column rows
      // count as hand-made; without the weapon column the header is refused below. An ignored
      // column also does not count as an occurrence of a field's name.
      if (std::any_of(ignored_columns_.begin(), ignored_columns_.end(),
                      [&](const std::string& name) { return Folded(name) == folded; })) {
        column.kind = Column::Kind::kIgnored;
      } else if (IsColumn(cell, kWeaponColumn)) {
        column.kind = Column::Kind::kWeapon;
      } else if (IsColumn(cell, kNameColumn)) {
        column.kind = Column::Kind::kName;
      } else if (IsColumn(cell, kRecordColumn)) {
        column.kind = Column::Kind::kRecord;
      } else {
        // If fields 2 and 5 share a name, the first column so headed has occurrence 0 and gets
        // field 2, the second gets field 5. A third finds no field left, but fields_so_named is 2,
        // which selects the "more often" message.
        const int occurrence = columns_so_headed[folded]++;
        int fields_so_named = 0;
        for (int field = 1; field <= fields_.LoadedCount(); ++field) {
          if (Folded(Cp437ToUtf8(fields_.Field(field).name)) != folded) continue;
          if (fields_so_named++ == occurrence) column.field = field;
        }
        if (column.field == 0 && fields_so_named > 0) {
          Problem(header.line, place + QuotedCell(cell) +
                                   ": named more often than the field description file has "
                                   "the field");
        } else if (column.field == 0) {
          Problem(header.line, place + QuotedCell(cell) + ": " + UnknownColumnText(cell));
        }
      }
      // Field columns may repeat a name, as fields can share one. The tool's own columns may not;
      // the current one is not in columns_ yet, so it is compared with those before it.
      if (column.kind != Column::Kind::kField && column.kind != Column::Kind::kIgnored) {
        for (const Column& other : columns_) {
          if (other.kind == column.kind) {
            Problem(header.line, place + QuotedCell(cell) + ": a second column of that name");
          }
        }
      }
      has_weapon = has_weapon || column.kind == Column::Kind::kWeapon;
      // Pushed for every header cell, ignored and unknown ones included, so that a position in
      // columns_ is also the position in a row's cells.
      columns_.push_back(column);
    }
    if (!has_weapon) {
      Problem(header.line, std::string("no column \"") + std::string(kWeaponColumn) +
                               "\" to say which weapon a row is (1 to " +
                               std::to_string(kWeaponCount) + ")");
    }
    header_size_ = header.cells.size();
    return plan_.problem_count == before;
  }

  // The tool's own columns in any letter case, but for a field so called ("Name") unless
  // the header spells the column exactly.
  bool IsColumn(const std::string& cell, std::string_view own) const {
    if (cell == own) return true;
    // The cell is folded and own is not, so the names of the tool's columns have to be in small
    // letters.
    if (Folded(cell) != own) return false;
    return std::none_of(
        fields_.fields.begin(), fields_.fields.end(),
        [&](const FieldDescriptor& field) { return Folded(Cp437ToUtf8(field.name)) == own; });
  }

  // Why no field is called so, and what the user may have meant.
  std::string UnknownColumnText(const std::string& cell) const {
    std::string text = "no field of the field description file is called so";
    if (const std::optional<std::string> cause = MisreadCause(cell)) return text + "; " + *cause;
    std::optional<std::string> nearest;
    std::size_t best = 3;  // at most two letters away
    auto consider = [&](const std::string& name) {
      const std::size_t distance = EditDistance(Folded(cell), Folded(name));
      // Strictly less, so among equally near names the first one tried stays: the tool's own
      // columns come before the fields, and those in table order.
      if (distance < best) {
        best = distance;
        nearest = name;
      }
    };
    for (const std::string_view name : {kWeaponColumn, kNameColumn, kRecordColumn}) {
      consider(std::string(name));
    }
    for (const FieldDescriptor& field : fields_.fields) consider(Cp437ToUtf8(field.name));
    if (nearest) text += "; did you mean " + QuotedCell(*nearest) + "?";
    return text + " (--ignore-column " + QuotedCell(cell) + " reads the sheet without it)";
  }

  // Valid only for a field column. It shows the name from the field table, which may differ in
  // letter case from the sheet's header.
  std::string CellPlace(int weapon, std::size_t column) const {
    return "weapon " + std::to_string(weapon) + ", column " + std::to_string(column + 1) + " \"" +
           EscapedForTerminal(Cp437ToUtf8(fields_.Field(columns_[column].field).name)) + "\"";
  }

  // An empty result has already been reported, so CheckRow just leaves the row. Reading cells by
  // column position needs the row length CheckRow tested before.
  std::optional<int> WeaponOf(const CsvRecord& record) {
    for (std::size_t at = 0; at < columns_.size(); ++at) {
      if (columns_[at].kind != Column::Kind::kWeapon) continue;
      const std::string& cell = record.cells[at];
      if (TrimBlanks(cell).empty()) {
        Problem(record.line, "no weapon number");
        return std::nullopt;
      }
      const auto number = ParseWhole(cell, 1, kWeaponCount);
      if (!number) {
        Problem(record.line, "weapon " + QuotedCell(cell) + " is no weapon number (1 to " +
                                 std::to_string(kWeaponCount) + ")");
        return std::nullopt;
      }
      return static_cast<int>(*number);
    }
    return std::nullopt;
  }

  // The bytes the weapon held at the export, by field; nothing for a hand-made row.
  std::optional<std::vector<ByteString>> RecordOf(const CsvRecord& record, int weapon) {
    for (std::size_t at = 0; at < columns_.size(); ++at) {
      if (columns_[at].kind != Column::Kind::kRecord) continue;
      const std::string& cell = record.cells[at];
      if (TrimBlanks(cell).empty()) return std::nullopt;
      const std::optional<ByteString> bytes = RecordBytes(cell);
      // The only length that fits this field table: the name record plus one value of each field.
      // Fields of 2 and 1 bytes, for example, need kNameRecordSize + 3 bytes.
      std::size_t expected = kNameRecordSize;
      for (const FieldDescriptor& field : fields_.fields) expected += field.size;
      if (!bytes || bytes->size() != expected) {
        // With or without force the row is then checked as a hand-made one. Without it, the
        // problem counted here keeps the plan from changing anything.
        if (!force_) {
          Problem(record.line, "weapon " + std::to_string(weapon) + ": the column \"" +
                                   std::string(kRecordColumn) +
                                   "\" does not hold what an export with this field "
                                   "description file writes (--force imports the row as a "
                                   "hand-made one)");
        }
        return std::nullopt;
      }
      // The name record takes index 0, so the value of field n lies at index n and field numbers
      // can be used directly.
      std::vector<ByteString> values = {bytes->substr(0, kNameRecordSize)};
      std::size_t offset = kNameRecordSize;
      for (const FieldDescriptor& field : fields_.fields) {
        values.push_back(bytes->substr(offset, field.size));
        offset += field.size;
      }
      return values;
    }
    return std::nullopt;
  }

  // Checks one row in steps that build on each other: its shape, its weapon, its record, the field
  // cells, and last the name cell. Changes go into the plan, and a conflict is noted per weapon.
  void CheckRow(const CsvRecord& record, std::array<int, kWeaponCount>& line_of_weapon) {
    if (std::all_of(record.cells.begin(), record.cells.end(),
                    [](const std::string& cell) { return cell.empty(); })) {
      return;  // a row a spreadsheet left empty
    }
    // Extra cells are fine as long as they are empty, but a short row is refused. The length test
    // has to come first, or begin() + header_size_ could lie beyond the row's end.
    if (record.cells.size() < header_size_ ||
        std::any_of(record.cells.begin() + static_cast<std::ptrdiff_t>(header_size_),
                    record.cells.end(), [](const std::string& cell) { return !cell.empty(); })) {
      Problem(record.line, std::to_string(record.cells.size()) + " cells where the header has " +
                               std::to_string(header_size_));
      return;
    }
    const std::optional<int> weapon = WeaponOf(record);
    if (!weapon) return;
    int& first_line = line_of_weapon[static_cast<std::size_t>(*weapon - 1)];
    if (first_line != 0) {
      Problem(record.line, "weapon " + std::to_string(*weapon) + " again (first on line " +
                               std::to_string(first_line) + ")");
      return;
    }
    // Set before any cell is checked, so a second row for the weapon is reported even if this one
    // turns out to be faulty.
    first_line = record.line;

    const std::optional<std::vector<ByteString>> held = RecordOf(record, *weapon);
    bool changed_since = false;
    if (held) {
      // Compares the name and all fields, including those the sheet has no column for. A row
      // without a record leaves this false and so never causes a conflict.
      changed_since = (*held)[0] != weapons_.Name(*weapon);
      for (int field = 1; field <= fields_.LoadedCount(); ++field) {
        changed_since = changed_since ||
                        (*held)[static_cast<std::size_t>(field)] != weapons_.Value(field, *weapon);
      }
    }
    bool user_changed = false;
    std::optional<ByteString> new_name;
    for (std::size_t at = 0; at < columns_.size(); ++at) {
      if (columns_[at].kind != Column::Kind::kField) continue;
      const int field = columns_[at].field;
      const std::optional<ByteString> exported =
          held ? std::optional((*held)[static_cast<std::size_t>(field)]) : std::nullopt;
      // CheckCell stands left of || so that it runs for every cell; the other way round, checking
      // would stop after the first changed one.
      user_changed = CheckCell(record, *weapon, at, exported, new_name) || user_changed;
    }
    // A second pass, because new_name is known only after all field cells, and a text field's
    // column may stand to the right of the name.
    for (std::size_t at = 0; at < columns_.size(); ++at) {
      if (columns_[at].kind != Column::Kind::kName) continue;
      const std::string& name = record.cells[at];
      const std::string current = NameCell(weapons_.Name(*weapon));
      // The name column changes nothing, so its cell only has to be a name the weapon has, had at
      // the export, or gets from this row.
      const bool known = name == current || (held && name == NameCell((*held)[0])) ||
                         (new_name && name == NameCell(*new_name));
      if (!known) {
        if (const std::optional<std::string> cause = MisreadCause(name)) {
          Problem(record.line, "weapon " + std::to_string(*weapon) + ": the name " + *cause);
          continue;
        }
        Problem(record.line, "weapon " + std::to_string(*weapon) + ": the name " +
                                 QuotedCell(name) + " differs from " + QuotedCell(current) +
                                 "; names change with a text field's column, not this one");
      }
    }
    // Decided for the weapon as a whole: if the game's Damage changed since the export and the
    // sheet changes only Ammo, that is a conflict too.
    if (user_changed && changed_since) conflicts_.push_back(*weapon);
  }

  // Plans the cell's change; true when the cell, changed from what the export wrote, would
  // write over what the game holds now.
  bool CheckCell(const CsvRecord& record, int weapon, std::size_t column,
                 const std::optional<ByteString>& exported, std::optional<ByteString>& new_name) {
    const int field = columns_[column].field;
    const std::string& cell = record.cells[column];
    const std::uint8_t size = fields_.Field(field).size;
    const WeaponValue& current = weapons_.Value(field, weapon);
    const std::string shown = ValueCell(size, current);
    const bool is_number =
        ValueKindOf(size) != ValueKind::kText && ValueKindOf(size) != ValueKind::kNone;
    // Blanks around a number do not count as an edit. In a text field they do, since they may
    // belong to the text.
    auto same_text = [&](const std::string& other) {
      return cell == other || (is_number && TrimBlanks(cell) == TrimBlanks(other));
    };
    // A cell that still shows what the export wrote is no change, whatever the game holds now.
    if (exported) {
      if (same_text(ValueCell(size, *exported))) return false;
    } else if (same_text(shown)) {
      return false;
    }

    std::optional<WeaponValue> value;
    std::optional<ByteString> renamed;
    const std::string place = CellPlace(weapon, column);
    switch (ValueKindOf(size)) {
      // ValueCell shows such a field as an empty cell, so an empty cell has already left above and
      // only a filled one gets here.
      case ValueKind::kNone:
        Problem(record.line, place + ": a field of size " + std::to_string(size) +
                                 " takes no value; leave the cell empty");
        // A refused cell counts as changed by the user, here and below, so a conflict of the same
        // weapon shows up in the same run as the mistake.
        return true;
      case ValueKind::kText: {
        if (const std::optional<std::string> cause = MisreadCause(cell)) {
          Problem(record.line, place + ": " + *cause);
          return true;
        }
        TextError error;
        // Converted first, because the limit counts CP437 bytes, one for each character. A field
        // of size 14 takes at most 13.
        const ByteString typed = Utf8ToCp437(cell, error);
        if (!error.message.empty()) {
          Problem(record.line, place + ": " + error.message);
          return true;
        }
        const ByteString text = UpperCase(typed);
        value = AcceptText(size, text);
        if (!value) {
          Problem(record.line, place + ": " + QuotedCell(cell) + " has " +
                                   std::to_string(text.size()) + " characters, at most " +
                                   std::to_string(size - 1) + " fit");
          return true;
        }
        // A note appears only if upper-casing matters to the game: "knife" typed over a stored
        // KNIFE changes nothing and stays silent.
        if (text != typed && *value != current) {
          plan_.notes.push_back(csv_name_ + ":" + std::to_string(record.line) + ": " + place +
                                ": " + QuotedCell(cell) + " upper-cased to " +
                                QuotedCell(Cp437ToUtf8(text)));
        }
        renamed = NameRecordFor(text);
        break;
      }
      default: {
        const CellNumber number = ReadCellNumber(cell);
        if (number.form == CellNumberForm::kNoNumber) {
          Problem(record.line, place + ": " + QuotedCell(cell) + " is not a number");
          return true;
        }
        // Other ways of writing a number are refused, not converted, because a spreadsheet may
        // have rounded what it displays and the lost digits would go into the game.
        if (number.form != CellNumberForm::kWhole && number.form != CellNumberForm::kBased) {
          const std::string held = exported ? ValueCell(size, *exported) : shown;
          Problem(record.line, place + ": " + DisplayProblem(cell, number, held));
          return true;
        }
        value = AcceptNumber(size, number.value);
        // RangeOf can be dereferenced here, as the sizes without a number range went to the other
        // two cases.
        if (!value) {
          Problem(record.line, place + ": " + EscapedForTerminal(TrimBlanks(cell)) +
                                   " is outside " + std::string(RangeOf(size)->text));
          return true;
        }
      }
    }
    // Lets CheckRow accept a name cell that already shows the new name. If several text cells are
    // edited, the last one from the left counts.
    if (renamed) new_name = renamed;
    // The same number can be spelled differently: "&HA" over a stored 10 passes the text
    // comparison above as an edit, but plans no change.
    if (*value != current) {
      plan_.changes.push_back(
          CellChange{record.line, weapon, field, *value, shown, ValueCell(size, *value)});
    }
    // Only a write over what the game now holds can undo a change made since the export.
    return *value != current;
  }

  // A number cell written as a spreadsheet displays a number; `held` is the cell the export
  // wrote (or the game's value, for a hand-made row).
  static std::string DisplayProblem(const std::string& cell, const CellNumber& number,
                                    const std::string& held) {
    std::string text = EscapedForTerminal(TrimBlanks(cell)) + ": ";
    // An empty or non-numeric held cell gives nothing to compare with, so the message then leaves
    // out the guess. Each branch ends in "A" or "a", which the sentence in the return statement
    // continues.
    if (const auto held_number = ParseWhole(held, INT64_MIN, INT64_MAX)) {
      switch (DisplayOfHeld(number, *held_number)) {
        case DisplayOf::kRounded:
          text += "a spreadsheet's rounded display of " + held + "? A";
          break;
        case DisplayOf::kExact:
          text += "a spreadsheet's display of " + held + "? A";
          break;
        case DisplayOf::kOther:
          text += "a";
          break;
      }
    } else {
      text += "a";
    }
    return text + " number cell is a whole decimal number (or &H, &O), without " +
           std::string(CellNumberFormName(number.form));
  }

  // This and the other references belong to the caller and must outlive the object.
  const std::string& csv_name_;
  const FieldTable& fields_;
  const WeaponTable& weapons_;
  bool force_;
  std::span<const std::string> ignored_columns_;
  std::vector<Column> columns_;
  std::size_t header_size_ = 0;
  // Weapons in the order of their rows, each at most once, since a repeated weapon row is refused.
  std::vector<int> conflicts_;
  ImportPlan plan_;
};

}  // namespace

// Export and import both use this form, which is why CheckCell can recognise an untouched cell by
// comparing text.
std::string ValueCell(std::uint8_t size, ByteView value) {
  const ByteString shown = FormatValue(size, value);
  switch (ValueKindOf(size)) {
    case ValueKind::kText:
      return Cp437ToUtf8(WithoutPadding(shown));
    case ValueKind::kNone:
      return {};
    default:
      // Drops the single blank that may stand in place of a sign: " 500" becomes "500", while "-5"
      // stays as it is.
      return shown.substr(shown.front() == ' ' ? 1 : 0);
  }
}

std::string NameCell(ByteView record) {
  // The record's first byte is not part of the shown name. The minimum matters for an empty
  // record, where substr(1) would throw.
  return Cp437ToUtf8(WithoutPadding(record.substr(std::min<std::size_t>(1, record.size()))));
}

std::string ExportWeaponSheet(const FieldTable& fields, const WeaponTable& weapons) {
  std::string csv = CsvLine(HeaderCells(fields));
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    std::vector<std::string> cells = {std::to_string(weapon), NameCell(weapons.Name(weapon))};
    for (int field = 1; field <= fields.LoadedCount(); ++field) {
      cells.push_back(ValueCell(fields.Field(field).size, weapons.Value(field, weapon)));
    }
    // Holds every field, so an import can later compare the whole weapon with the game even if the
    // user has deleted columns.
    cells.push_back(RecordCell(WeaponBytes(fields, weapons, weapon)));
    csv += CsvLine(cells);
  }
  return csv;
}

// Builds a sheet that leads from first to second: names and records come from first, the field
// cells from second. Read against a game that holds first, the cells that differ from the record
// count as edits.
std::string DiffWeaponSheet(const FieldTable& fields, const WeaponTable& first,
                            const WeaponTable& second) {
  const int count = fields.LoadedCount();
  // One element more than there are fields, so that field numbers from 1 can serve as the index;
  // element 0 is unused.
  std::vector<bool> differs(static_cast<std::size_t>(count) + 1, false);
  std::vector<int> weapons;
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    bool weapon_differs = false;
    for (int field = 1; field <= count; ++field) {
      if (first.Value(field, weapon) == second.Value(field, weapon)) continue;
      differs[static_cast<std::size_t>(field)] = true;
      weapon_differs = true;
    }
    // Only weapons with a differing field value get a row; a difference between the name records
    // alone does not count.
    if (weapon_differs) weapons.push_back(weapon);
  }
  // Columns of one name are matched to their fields in order, so a field's column comes with
  // those of every field of its name.
  std::vector<int> columns;
  // If fields 2 and 5 share a name and only 5 differs, both become columns. With the column of 5
  // alone, ReadHeader would match it to field 2. The break keeps a field from being added twice.
  for (int field = 1; field <= count; ++field) {
    const std::string name = Folded(Cp437ToUtf8(fields.Field(field).name));
    for (int other = 1; other <= count; ++other) {
      if (differs[static_cast<std::size_t>(other)] &&
          Folded(Cp437ToUtf8(fields.Field(other).name)) == name) {
        columns.push_back(field);
        break;
      }
    }
  }
  std::vector<std::string> header = {std::string(kWeaponColumn), std::string(kNameColumn)};
  for (const int field : columns) header.push_back(Cp437ToUtf8(fields.Field(field).name));
  header.emplace_back(kRecordColumn);
  std::string csv = CsvLine(header);
  for (const int weapon : weapons) {
    std::vector<std::string> cells = {std::to_string(weapon), NameCell(first.Name(weapon))};
    for (const int field : columns) {
      cells.push_back(ValueCell(fields.Field(field).size, second.Value(field, weapon)));
    }
    // The record covers the fields without a column too, since RecordOf accepts only the full
    // length.
    cells.push_back(RecordCell(WeaponBytes(fields, first, weapon)));
    csv += CsvLine(cells);
  }
  return csv;
}

ImportPlan PlanWeaponImport(std::string_view csv, const std::string& csv_name,
                            const FieldTable& fields, const WeaponTable& weapons, bool force,
                            std::span<const std::string> ignored_columns) {
  // The Planner lives for this one statement, so the references it keeps stay valid throughout
  // Run.
  return Planner(csv_name, fields, weapons, force, ignored_columns).Run(csv);
}

// Needs the same field table the changes were planned with, because a change names its field by
// number. With offset 500 and size 2, weapon 3's value goes to position 500 + 3 * 2 = 506. The
// empty list of a plan with problems writes nothing.
void ApplyWeaponChanges(BinaryFile& game, const FieldTable& fields,
                        const std::vector<CellChange>& changes) {
  for (const CellChange& change : changes) {
    game.WriteAt(CheckedPosition(ValuePosition(fields.Field(change.field), change.weapon)),
                 change.value);
  }
}

// Reports just the first slot the game does not hold, and nothing when all are there.
std::optional<std::string> SlotProblem(const FieldTable& fields, std::int64_t game_size) {
  const std::vector<MissingSlot> missing = MissingSlots(fields, game_size);
  if (missing.empty()) return std::nullopt;
  const MissingSlot& first = missing.front();
  // Field 0 is no entry of the table, so it is ruled out before Field is asked. A slot at an
  // invalid position gets other words, because byte numbers beyond the end would not describe it.
  if (first.field != 0 && PlacementOf(fields.Field(first.field)) != SlotPlacement::kValid) {
    return EntryName(first.field, fields.Field(first.field)) +
           " lies at no valid position (see cfg-check)";
  }
  return MissingSlotText(fields, first, game_size);
}

}  // namespace murvo::tool

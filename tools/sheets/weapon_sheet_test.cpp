/*
 * Checks the sheet's export and its import planning against a small made-up game held in memory.
 * The fixture writes a few telling values into zeroed bytes, reads them as a weapon table, exports
 * that table and keeps the sheet as rows of cells. A test edits cells or whole rows, turns them
 * back into CSV text, plans an import and compares the changes, problems or notes exactly, message
 * wording included. Later tests also apply a plan to the bytes and check which files are long
 * enough for a field table. Fixture state is built anew for each test, so edits do not leak
 * between them.
 */
#include "tools/sheets/weapon_sheet.hpp"

#include <gtest/gtest.h>

#include "fileio/memory_file.hpp"
#include "tools/sheets/csv.hpp"
#include "tools/text/message_text.hpp"
#include "weapons/files/value_codec.hpp"

using namespace std::string_literals;

namespace murvo::tool {
namespace {

// Columns: 1 the weapon's number, 2 its name, then the fields in this order, and last the
// record of what the weapon held.
const std::vector<FieldDescriptor> kFields = {
    {"Name", 112233, 14}, {"Damage", 500, 2}, {"Ammo", 700, 1},
    {"Price", 800, 4},    {"Spare", 1000, 0}, {"Motto", 2000, 20},
};
// Column numbers count from 1, as the problem messages do. The fields start at column 3, so a
// field's number is its column - kNameField + 1: Damage is column 4 and field 2. These constants
// must follow the order of kFields.
constexpr int kNumber = 1, kName = 2, kNameField = 3, kDamage = 4, kAmmo = 5, kPrice = 6,
              kSpare = 7, kMotto = 8, kRecord = 9;

// Holds four things that must agree: the field table, the game's bytes, the weapon table read from
// them and the sheet exported from that table. A test that changes fields_ or weapons_ has to
// export again, or the sheet still shows, and records, the old state.
class WeaponSheet : public ::testing::Test {
 protected:
  // A value lies at weapon * size + offset, a position counted from 1. Weapon 4's Damage is
  // therefore at 4 * 2 + 500 = 508. The values sit at the edges of their types, because those are
  // the ones a wrong sign or width would show.
  WeaponSheet() {
    // The count is kept apart from the vector, so both have to be set together.
    fields_.fieldCount = static_cast<int>(kFields.size());
    fields_.fields = kFields;
    // The last name record ends at 112233 + 14 * 40 + 13 = 112806, so 113000 bytes hold every slot
    // of kFields.
    ByteString bytes(113000, '\0');
    MemoryFile file(bytes);
    file.WriteAt(14 * 1 + 112233, *EncodeText("PLASMA", 14));
    // Nine bytes: a length byte of 3, then eight characters including a NUL, a comma, quotes and a
    // backslash. The literal is split because "\x03A" would be read as one hex escape, and the
    // length is given because a plain C string would end at the NUL.
    file.WriteAt(14 * 2 + 112233, ByteString("\x03"
                                             "A\0B,\"x\"\\",
                                             9));
    file.WriteAt(1 * 2 + 500, "\xFF\xFF");  // weapon 1 Damage: -1
    file.WriteAt(2 * 1 + 700, "\xFF");      // weapon 2 Ammo: 255
    // Weapon 3 Price: the lowest 32-bit number. The explicit length is needed, as the first byte
    // is already a NUL.
    file.WriteAt(3 * 4 + 800, ByteString("\x00\x00\x00\x80", 4));
    file.WriteAt(4 * 2 + 500, "\xE8\x03");  // weapon 4 Damage: 1000
    game_ = file.bytes();
    weapons_ = Load(game_);
    sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
  }

  // Goes through the same reader for the starting bytes and for a patched file, so the two tables
  // can be compared as sheets.
  WeaponTable Load(const ByteString& bytes) const {
    MemoryFile file(bytes);
    return ReadWeaponTable(file, fields_);
  }

  // Parses CSV text into cells and drops the line numbers. Exports pass through here, so the tests
  // also depend on the reader undoing what the writer quoted.
  static std::vector<std::vector<std::string>> Rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    // The loop may run over a member of the temporary result because binding to a data member
    // keeps the whole temporary alive. An accessor function returning a reference would not give
    // that guarantee before C++23.
    for (const CsvRecord& record : ReadCsv(csv).records) rows.push_back(record.cells);
    return rows;
  }

  std::string& Cell(int weapon, int column) {
    return sheet_[static_cast<std::size_t>(weapon)][static_cast<std::size_t>(column - 1)];
  }

  // Quotes cells again as needed and separates them with commas; CsvLine ends each line itself.
  std::string Csv() const {
    std::string csv;
    for (const auto& row : sheet_) csv += CsvLine(row);
    return csv;
  }

  // Plans against the table the sheet was exported from, without force or ignored columns. Tests
  // that need another table or other options call PlanWeaponImport directly.
  ImportPlan Plan() const { return PlanWeaponImport(Csv(), "sheet.csv", fields_, weapons_); }

  // A copy of kFields, so that a test can rename a field without touching the others.
  FieldTable fields_;
  ByteString game_;
  WeaponTable weapons_;
  // The header first, then a row a weapon, all as unquoted text.
  std::vector<std::vector<std::string>> sheet_;
};

// The record cell at the end covers 55 bytes, thus 110 hex digits. For weapon 4 these are 56 zeros
// for the two empty 14-byte names, "e803" for Damage 1000 stored low byte first, and 50 zeros for
// the remaining 25 bytes.
TEST_F(WeaponSheet, CellsShowTheValuesAsTheEditorDoes) {
  ASSERT_EQ(sheet_.size(), 41u);
  EXPECT_EQ(sheet_[0], (std::vector<std::string>{"weapon", "name", "Name", "Damage", "Ammo",
                                                 "Price", "Spare", "Motto", "held at export"}));
  EXPECT_EQ(Cell(7, kNumber), "7");
  EXPECT_EQ(Cell(1, kName), "PLASMA");
  EXPECT_EQ(Cell(1, kNameField), "PLASMA");
  EXPECT_EQ(Cell(2, kName), "A\\x00B,\"x\"\\\\");  // the length byte is not consulted
  EXPECT_EQ(Cell(1, kDamage), "-1");
  EXPECT_EQ(Cell(2, kAmmo), "255");
  EXPECT_EQ(Cell(3, kPrice), "-2147483648");
  EXPECT_EQ(Cell(4, kDamage), "1000");
  EXPECT_EQ(Cell(5, kDamage), "0");
  EXPECT_EQ(Cell(5, kSpare), "");
  EXPECT_EQ(Cell(5, kName), "");
  // The name record, then each field's bytes: 14 + 14 + 2 + 1 + 4 + 0 + 20 bytes.
  EXPECT_EQ(Cell(4, kRecord),
            "v1:" + std::string(std::size_t{2} * 28, '0') + "e803" + std::string(50, '0'));
}

// The sheet holds values that could not be entered, such as weapon 1's Damage of -1 and weapon 3's
// negative Price. They must pass because their cells still show what was exported; range checks
// are for changed cells.
TEST_F(WeaponSheet, AnUnchangedSheetChangesNothing) {
  const ImportPlan plan = Plan();
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(plan.problems.empty()) << plan.problems.front();
  EXPECT_TRUE(plan.changes.empty());
}

TEST_F(WeaponSheet, ChangedCellsAreEncodedAsValueEntryEncodesThem) {
  struct Case {
    int weapon;
    int column;
    std::string cell;
    ByteString bytes;
  };
  // A leading zero does not mean octal: "0255" is 255, while "&O1750" is 512 + 448 + 40 = 1000.
  // 16777217 is 2^24 + 1, which a float would round to 16777216. In the Motto case the two UTF-8
  // bytes of the accented letter become the one byte 0x82, which upper-casing leaves alone, so the
  // length byte is 7.
  const Case cases[] = {
      {5, kAmmo, "+254", "\xFE"},
      {5, kAmmo, "0255", "\xFF"},
      {6, kDamage, " 1000 ", "\xE8\x03"},
      {7, kDamage, "32767", "\xFF\x7F"},
      {8, kPrice, "2147483647", "\xFF\xFF\xFF\x7F"},
      {9, kPrice, "16777217", ByteString("\x01\x00\x00\x01", 4)},
      {10, kNameField, "plasma", ByteString("\x06PLASMA\0\0\0\0\0\0\0", 14)},
      {12, kAmmo, "&HFE", "\xFE"},  // read as the editor's prompt reads a number
      {12, kDamage, "&O1750", "\xE8\x03"},
      {11, kMotto, "gun-2 \xC3\xA9", ByteString("\x07GUN-2 \x82", 8) + ByteString(12, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // A new export for each case; otherwise the earlier cases' edits would add up and the count of
    // one change would fail.
    sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
    Cell(c.weapon, c.column) = c.cell;
    if (c.column == kNameField) Cell(c.weapon, kName) = "PLASMA";  // it follows its text field
    const ImportPlan plan = Plan();
    ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
    // ASSERT rather than EXPECT, since the lines below index the first change.
    ASSERT_EQ(plan.changes.size(), 1u);
    EXPECT_EQ(plan.changes[0].weapon, c.weapon);
    EXPECT_EQ(plan.changes[0].field, c.column - kNameField + 1);
    EXPECT_EQ(plan.changes[0].line, c.weapon + 1);
    EXPECT_EQ(plan.changes[0].value, c.bytes);
  }
}

// Changes are judged by the encoded bytes, not by the cell's text: "+1000" differs from "1000",
// yet both give E8 03.
TEST_F(WeaponSheet, ACellThatEncodesToTheBytesHeldIsNoChange) {
  Cell(4, kDamage) = "+1000";
  Cell(1, kNameField) = "plasma";  // upper-cased, it is what the record holds
  const ImportPlan plan = Plan();
  EXPECT_TRUE(plan.problems.empty());
  EXPECT_TRUE(plan.changes.empty());
}

// Problems come in sheet order, not in the order of the edits. There are twelve, fewer than the
// number kept, so the whole list can be compared.
TEST_F(WeaponSheet, EveryBadCellIsNamedAndNothingIsPlanned) {
  // Storage is signed, as weapon 1 shows, but entry takes no negative number.
  Cell(6, kDamage) = "-1";
  Cell(7, kAmmo) = "256";
  Cell(8, kPrice) = "2147483648";
  Cell(9, kDamage) = "ten";
  // A text field of 14 bytes spends one on the length, which leaves 13 characters.
  Cell(10, kNameField) = "FOURTEEN CHARS";
  Cell(11, kSpare) = "5";
  Cell(12, kMotto) = "\\q";
  Cell(13, kName) = "RENAMED";
  Cell(15, kDamage) = "";  // left out is left alone; an empty cell is no number
  // A terminal control sequence. The message must show it as \x1B and \x07, so that printing the
  // problem does not send the raw bytes to the terminal.
  Cell(16, kDamage) = "\x1B]0;title\x07";
  // This and 1e999 are forms that C's floating-point parsers accept, as not-a-number and as
  // infinity.
  Cell(17, kDamage) = "nan";
  Cell(18, kDamage) = "1e999";
  Cell(14, kAmmo) = "7";  // good, but not written while others are bad
  const ImportPlan plan = Plan();
  EXPECT_TRUE(plan.changes.empty());
  // Long messages are split over two literals on purpose.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<std::string> expected = {
      "sheet.csv:7: weapon 6, column 4 \"Damage\": -1 is outside 0-32767",
      "sheet.csv:8: weapon 7, column 5 \"Ammo\": 256 is outside 0-255",
      "sheet.csv:9: weapon 8, column 6 \"Price\": 2147483648 is outside 0-2147483647",
      "sheet.csv:10: weapon 9, column 4 \"Damage\": \"ten\" is not a number",
      "sheet.csv:11: weapon 10, column 3 \"Name\": \"FOURTEEN CHARS\" has 14 characters, at "
      "most 13 fit",
      "sheet.csv:12: weapon 11, column 7 \"Spare\": a field of size 0 takes no value; leave "
      "the cell empty",
      "sheet.csv:13: weapon 12, column 8 \"Motto\": a backslash must begin \\\\ or \\xNN "
      "(character 1)",
      "sheet.csv:14: weapon 13: the name \"RENAMED\" differs from \"\"; names change with a "
      "text field's column, not this one",
      "sheet.csv:16: weapon 15, column 4 \"Damage\": \"\" is not a number",
      "sheet.csv:17: weapon 16, column 4 \"Damage\": \"\\x1B]0;title\\x07\" is not a number",
      "sheet.csv:18: weapon 17, column 4 \"Damage\": \"nan\" is not a number",
      "sheet.csv:19: weapon 18, column 4 \"Damage\": 1e999: a number cell is a whole decimal "
      "number (or &H, &O), without an exponent",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  EXPECT_EQ(plan.problems, expected);
}

// A message names the value held only where the cell could be a display of it. "1E+04" fits the
// 10280 of weapon 6, but "10 280" stands on weapon 10, whose Price is 0, so that message gives
// just the rule.
TEST_F(WeaponSheet, ASpreadsheetsDisplayOfANumberIsRefused) {
  // Value takes the field first and then the weapon, the reverse of Cell.
  weapons_.Value(4, 6) = EncodeLittleEndian(10280, 4);  // Price
  weapons_.Value(4, 7) = EncodeLittleEndian(48251, 4);
  sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
  // What a sheet saved as its cells are shown holds: a narrow column's exponent, a German
  // thousands separator, the fixed decimals of a number format.
  Cell(6, kPrice) = "1E+04";
  // 48251 rounded to three digits is 48300, so taking this cell as a number would change the Price
  // by 49.
  Cell(7, kPrice) = "4.83E+04";
  Cell(4, kDamage) = "1.000";  // 1000
  Cell(8, kAmmo) = "12.5";
  Cell(9, kAmmo) = "7,0";
  Cell(10, kPrice) = "10 280";
  Cell(11, kDamage) = "0.00";
  Cell(12, kAmmo) = "7";  // good, but not written while others are bad
  const ImportPlan plan = Plan();
  EXPECT_TRUE(plan.changes.empty());
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<std::string> expected = {
      "sheet.csv:5: weapon 4, column 4 \"Damage\": 1.000: a spreadsheet's display of 1000? A "
      "number cell is a whole decimal number (or &H, &O), without a thousands separator",
      "sheet.csv:7: weapon 6, column 6 \"Price\": 1E+04: a spreadsheet's rounded display of "
      "10280? A number cell is a whole decimal number (or &H, &O), without an exponent",
      "sheet.csv:8: weapon 7, column 6 \"Price\": 4.83E+04: a spreadsheet's rounded display "
      "of 48251? A number cell is a whole decimal number (or &H, &O), without an exponent",
      "sheet.csv:9: weapon 8, column 5 \"Ammo\": 12.5: a number cell is a whole decimal number "
      "(or &H, &O), without a decimal point",
      "sheet.csv:10: weapon 9, column 5 \"Ammo\": 7,0: a number cell is a whole decimal number "
      "(or &H, &O), without a decimal comma",
      "sheet.csv:11: weapon 10, column 6 \"Price\": 10 280: a number cell is a whole decimal "
      "number (or &H, &O), without a thousands separator",
      "sheet.csv:12: weapon 11, column 4 \"Damage\": 0.00: a spreadsheet's display of 0? A "
      "number cell is a whole decimal number (or &H, &O), without a decimal point",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  EXPECT_EQ(plan.problems, expected);
}

// The Æ is C3 86 in UTF-8. Read as Windows-1252 those bytes are two characters, Ã and †, which
// saved as UTF-8 become C3 83 and E2 80 A0.
TEST_F(WeaponSheet, UTF8ReadAsLatin1IsRefusedWithItsCause) {
  // "ÆTHER BOW" as a spreadsheet's default CSV import (Windows-1252) shows it, saved back.
  const std::string misread = "\xC3\x83\xE2\x80\xA0THER BOW";
  Cell(7, kNameField) = misread;
  Cell(7, kName) = misread;
  Cell(8, kMotto) = "caf\xC3\x83\xC2\xA9";  // café
  const ImportPlan plan = Plan();
  EXPECT_TRUE(plan.changes.empty());
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<std::string> expected = {
      "sheet.csv:8: weapon 7, column 3 \"Name\": \"" + misread +
          "\" is UTF-8 read as Latin-1 (\"\xC3\x86THER BOW\" read as UTF-8); open the CSV "
          "file as Unicode (UTF-8)",
      "sheet.csv:8: weapon 7: the name \"" + misread +
          "\" is UTF-8 read as Latin-1 (\"\xC3\x86THER BOW\" read as UTF-8); open the CSV "
          "file as Unicode (UTF-8)",
      "sheet.csv:9: weapon 8, column 8 \"Motto\": \"caf\xC3\x83\xC2\xA9\" is UTF-8 read as "
      "Latin-1 (\"caf\xC3\xA9\" read as UTF-8); open the CSV file as Unicode (UTF-8)",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  EXPECT_EQ(plan.problems, expected);
  // Read right, the same cells are taken.
  Cell(7, kNameField) = "\xC3\x86THER BOW";
  Cell(7, kName) = "\xC3\x86THER BOW";
  Cell(8, kMotto) = "caf\xC3\xA9";
  EXPECT_EQ(Plan().problems, std::vector<std::string>{});
}

// Headings match whatever their case, and so do the names of ignored columns.
TEST_F(WeaponSheet, HeaderCaseExcelSepLineAndIgnoredColumns) {
  sheet_[0][kNumber - 1] = "Weapon";
  sheet_[0][kDamage - 1] = "DAMAGE";
  sheet_[0][kRecord - 1] = "Held At Export";
  Cell(3, kDamage) = "33";
  // The header row gets "my notes, row Weapon", since its first cell was renamed above. The comma
  // in the text makes CsvLine quote the cell in the comma version.
  for (auto& row : sheet_) row.emplace_back("my notes, row " + row[0]);
  const std::vector<std::string> notes = {"My Notes, Row WEAPON"};
  auto plan = [&](const std::string& csv, std::span<const std::string> ignored) {
    return PlanWeaponImport(csv, "sheet.csv", fields_, weapons_, false, ignored);
  };
  // Without the option the notes column refuses the sheet, with a way out.
  EXPECT_EQ(plan(Csv(), {}).problems,
            std::vector<std::string>{"sheet.csv:1: column 10 \"my notes, row Weapon\": no field "
                                     "of the field description file is called so (--ignore-column "
                                     "\"my notes, row Weapon\" reads the sheet without it)"});
  std::string semicolons = "sep=;\r\n";
  for (const auto& row : sheet_) semicolons += CsvLine(row, ';');
  for (const std::string& csv : {Csv(), semicolons}) {
    SCOPED_TRACE(csv.substr(0, 6));
    const ImportPlan read = plan(csv, notes);
    ASSERT_EQ(read.problems, std::vector<std::string>{});
    ASSERT_EQ(read.changes.size(), 1u);
    EXPECT_EQ(read.changes[0].weapon, 3);
    // Lines are counted in the file, the separator line included.
    EXPECT_EQ(read.changes[0].line, csv.starts_with("sep") ? 5 : 4);
  }
  // Two notes columns of one name are both left out.
  for (auto& row : sheet_) row.push_back(row.back());
  EXPECT_EQ(plan(Csv(), notes).problems, std::vector<std::string>{});
  // A misspelt header: the nearest name is offered.
  sheet_[0][kAmmo - 1] = "amo";
  // The suggestion may be one of the sheet's own columns as well as a field. "Dmg" in a later test
  // is too far from "Damage" to get one.
  sheet_[0][kPrice - 1] = "weapn";
  EXPECT_EQ(plan(Csv(), notes).problems,
            (std::vector<std::string>{
                "sheet.csv:1: column 5 \"amo\": no field of the field description file is "
                "called so; did you mean \"Ammo\"? (--ignore-column \"amo\" reads the sheet "
                "without it)",
                "sheet.csv:1: column 6 \"weapn\": no field of the field description file is "
                "called so; did you mean \"weapon\"? (--ignore-column \"weapn\" reads the "
                "sheet without it)",
            }));
}

// The plan is ordered by weapon although the rows come as 9, 20, 3; the line of a change still
// points to its row in the sheet.
TEST_F(WeaponSheet, RowsMatchedByWeaponNumberInAnyOrderAndSubset) {
  Cell(3, kDamage) = "33";
  Cell(9, kAmmo) = "99";
  // Sorted by Ammo, then cut to three rows: only the weapons named change.
  std::vector<std::vector<std::string>> rows = {sheet_[0], sheet_[9], sheet_[20], sheet_[3]};
  sheet_ = rows;
  const ImportPlan plan = Plan();
  ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
  ASSERT_EQ(plan.changes.size(), 2u);
  EXPECT_EQ(plan.changes[0].weapon, 3);
  // The s suffix keeps the trailing NUL, which a plain literal would lose; 33 is 21 00 in two
  // bytes.
  EXPECT_EQ(plan.changes[0].value, "\x21\x00"s);
  EXPECT_EQ(plan.changes[1].weapon, 9);
  EXPECT_EQ(plan.changes[1].line, 2);
}

TEST_F(WeaponSheet, AnyFieldColumnsInAnyOrder) {
  // weapon, Ammo and Damage only, the latter two swapped, and no record.
  for (auto& row : sheet_) row = {row[kNumber - 1], row[kAmmo - 1], row[kDamage - 1]};
  // Weapon 6's Damage, now the third column, so the column constants no longer apply. Weapon 1's
  // -1 is accepted here even without a record, because the cell shows the value the game holds.
  sheet_[6][2] = "77";
  const ImportPlan plan = Plan();
  ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(plan.changes[0].weapon, 6);
  EXPECT_EQ(plan.changes[0].field, 2);  // Damage
}

TEST_F(WeaponSheet, ColumnsOfOneNameAreItsFieldsInOrder) {
  // The index counts from 0, the field numbers from 1. Headings of the same name are dealt out
  // left to right, so the second "Damage" column is field 3.
  fields_.fields[2].name = "Damage";  // Ammo, the third field, is a second "Damage"
  sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
  Cell(8, kAmmo) = "88";
  ImportPlan plan = Plan();
  ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(plan.changes[0].field, 3);
  sheet_[0][kPrice - 1] = "Damage";  // a third is one too many
  plan = Plan();
  EXPECT_EQ(plan.problems, std::vector<std::string>{"sheet.csv:1: column 6 \"Damage\": named more "
                                                    "often than the field description file has "
                                                    "the field"});
}

// Each edit must give exactly one problem, so a fault in the header or in a row must not set off
// further messages.
TEST_F(WeaponSheet, TheShapeOfTheSheetMustFitTheFieldTable) {
  struct Case {
    const char* what;
    void (*edit)(std::vector<std::vector<std::string>>&);
    std::string problem;
  };
  const Case cases[] = {
      {"unknown column", [](auto& rows) { rows[0][3] = "Dmg"; },
       "sheet.csv:1: column 4 \"Dmg\": no field of the field description file is called so "
       "(--ignore-column \"Dmg\" reads the sheet without it)"},
      {"column twice", [](auto& rows) { rows[0][4] = "Damage"; },
       "sheet.csv:1: column 5 \"Damage\": named more often than the field description file has "
       "the field"},
      {"short row", [](auto& rows) { rows[3].pop_back(); },
       "sheet.csv:4: 8 cells where the header has 9"},
      {"no number", [](auto& rows) { rows[3][0] = " "; }, "sheet.csv:4: no weapon number"},
      {"unknown number", [](auto& rows) { rows[3][0] = "41"; },
       "sheet.csv:4: weapon \"41\" is no weapon number (1 to 40)"},
      {"number twice", [](auto& rows) { rows[5][0] = "2"; },
       "sheet.csv:6: weapon 2 again (first on line 3)"},
      {"record of another table", [](auto& rows) { rows[5][8] = "v1:00"; },
       "sheet.csv:6: weapon 5: the column \"held at export\" does not hold what an export with "
       "this field description file writes (--force imports the row as a hand-made one)"},
  };
  for (const Case& c : cases) {
    sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
    c.edit(sheet_);
    const ImportPlan plan = Plan();
    EXPECT_EQ(plan.problems, std::vector<std::string>{c.problem}) << c.what;
    EXPECT_TRUE(plan.changes.empty());
  }
  sheet_ = {{"name", "Damage", "Ammo"}, {"PLASMA", "1", "2"}};
  EXPECT_EQ(Plan().problems,
            std::vector<std::string>{
                "sheet.csv:1: no column \"weapon\" to say which weapon a row is (1 to 40)"});
}

TEST_F(WeaponSheet, ProblemsBeyondAScreenfulAreCountedNotKept) {
  // A sheet of many bad rows costs a screenful of messages and a count, however long it is.
  std::string csv = CsvLine(sheet_[0]);
  // Each row is both too short and a repeat of weapon 1; only the cell count is reported, one
  // problem a row.
  for (int row = 0; row < 5000; ++row) csv += "1\n";
  const ImportPlan plan = PlanWeaponImport(csv, "sheet.csv", fields_, weapons_);
  EXPECT_EQ(plan.problem_count, 5000u);
  ASSERT_EQ(plan.problems.size(), kProblemsShown);
  EXPECT_EQ(plan.problems.front(), "sheet.csv:2: 1 cells where the header has 9");
  EXPECT_EQ(plan.problems.back(), "sheet.csv:21: 1 cells where the header has 9");
  EXPECT_TRUE(plan.changes.empty());
}

TEST_F(WeaponSheet, ALineThatIsNoCsvOutranksEveryOtherProblem) {
  std::string csv = CsvLine(sheet_[0]) + "1\n2\n" + "3,\"open\n";
  const ImportPlan plan = PlanWeaponImport(csv, "sheet.csv", fields_, weapons_);
  EXPECT_EQ(plan.problems, std::vector<std::string>{"sheet.csv:4: a quoted cell is not closed"});
  EXPECT_EQ(plan.problem_count, 1u);
}

// Three states are compared: the record in the sheet, the cell, and the game as it is now. Cell
// against record tells what the user changed; record against game tells what changed since.
TEST_F(WeaponSheet, ASheetDoesNotUndoALaterChange) {
  // The game changes after the export: weapon 4's Damage and weapon 5's Ammo.
  WeaponTable later = weapons_;
  // Only the copy changes, so the sheet's record still describes the earlier values.
  later.Value(2, 4) = "\x10\x00"s;
  later.Value(3, 5) = "\x05"s;
  auto plan_on_later = [&](bool force) {
    return PlanWeaponImport(Csv(), "sheet.csv", fields_, later, force);
  };
  // The sheet's cells that still show what the export wrote leave the later values alone.
  EXPECT_TRUE(plan_on_later(false).changes.empty());
  EXPECT_TRUE(plan_on_later(false).problems.empty());

  // A change in the sheet of a weapon untouched since is written.
  Cell(6, kAmmo) = "6";
  ImportPlan plan = plan_on_later(false);
  ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(plan.changes[0].weapon, 6);

  // A change in the sheet of a weapon changed since refuses the whole import...
  Cell(4, kPrice) = "44";
  Cell(5, kAmmo) = "55";
  plan = plan_on_later(false);
  EXPECT_TRUE(plan.changes.empty());
  EXPECT_EQ(plan.problems,
            std::vector<std::string>{
                "sheet.csv: changed in the game since the export and in the sheet: weapons 4 "
                "\"\", 5 \"\"; export again, or --force to write the sheet's cells anyway"});
  // ...unless forced, and then still only the changed cells are written.
  plan = plan_on_later(true);
  ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
  // Weapons 4, 5 and 6, one cell each.
  ASSERT_EQ(plan.changes.size(), 3u);
  EXPECT_EQ(plan.changes[0].weapon, 4);
  EXPECT_EQ(plan.changes[0].field, 4);  // Price, not the later Damage
  EXPECT_EQ(plan.changes[1].weapon, 5);
  EXPECT_EQ(plan.changes[1].value, "\x37"s);

  // A hand-made sheet (no record) is compared with what the game holds now.
  sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
  // Without the record, weapon 4's 1000 against 16 and weapon 5's 0 against 5 look like edits, and
  // no conflict can be noticed.
  for (auto& row : sheet_) row.pop_back();
  plan = plan_on_later(false);
  ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
  EXPECT_EQ(plan.changes.size(), 2u);  // both later values set back, as the sheet says
}

TEST_F(WeaponSheet, SemicolonAndTabSheetsReadAsCommaSheets) {
  Cell(2, kDamage) = "22";
  // No separator line is written here, so the import has to find the delimiter from the sheet
  // itself. Weapon 2's name contains a comma, which must not mislead it.
  for (const char delimiter : {';', '\t'}) {
    std::string csv;
    for (const auto& row : sheet_) csv += CsvLine(row, delimiter);
    const ImportPlan plan = PlanWeaponImport(csv, "sheet.csv", fields_, weapons_);
    ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
    ASSERT_EQ(plan.changes.size(), 1u);
    EXPECT_EQ(plan.changes[0].value, "\x16\x00"s);
  }
}

TEST_F(WeaponSheet, UpperCasedCellsAreNoted) {
  Cell(6, kAmmo) = "&HFF";  // exact: no note
  Cell(7, kNameField) = "laser";
  // The name column is given the upper-cased text the record will hold. Only the field's cell was
  // altered on reading, so there is one note.
  Cell(7, kName) = "LASER";
  const ImportPlan plan = Plan();
  ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
  EXPECT_EQ(plan.notes, (std::vector<std::string>{
                            "sheet.csv:8: weapon 7, column 3 \"Name\": \"laser\" upper-cased to "
                            "\"LASER\"",
                        }));
}

// Comparing the whole file, not just the two slots, is what shows that no other byte was written.
TEST_F(WeaponSheet, ChangesTouchTheirSlotsAndNothingElse) {
  Cell(40, kPrice) = "305419896";  // 0x12345678
  Cell(1, kAmmo) = "9";
  const ImportPlan plan = Plan();
  ASSERT_TRUE(plan.problems.empty());
  MemoryFile file(game_);
  ApplyWeaponChanges(file, fields_, plan.changes);
  ByteString expected = game_;
  // Positions count from 1 and string indexes from 0, hence the - 1: position 960 is index 959.
  // The number is stored low byte first.
  expected.replace(40 * 4 + 800 - 1, 4, "\x78\x56\x34\x12");
  expected[1 + 700 - 1] = '\x09';
  EXPECT_EQ(file.bytes(), expected);
  // And the sheet of the patched file is the edited one, but for what it records.
  auto without_records = [](std::vector<std::vector<std::string>> rows) {
    for (auto& row : rows) row.pop_back();
    return rows;
  };
  // The records of weapons 1 and 40 must differ, as the new export records the new values, so that
  // column is removed from copies of both sheets.
  EXPECT_EQ(without_records(Rows(ExportWeaponSheet(fields_, Load(file.bytes())))),
            without_records(sheet_));
}

// Damage for weapon 40 lies at 200000 + 40 * 2 = 200080 and takes two bytes, so 200081 bytes are
// just enough and 200080 are one short.
TEST(WeaponSlots, ATableIsUsableOnlyWhenTheFileHoldsEverySlot) {
  FieldTable fields;
  fields.fieldCount = 1;
  fields.fields = {{"Damage", 200000, 2}};
  EXPECT_EQ(SlotProblem(fields, 200081), std::nullopt);
  EXPECT_EQ(SlotProblem(fields, 200080),
            "entry 1 \"Damage\": its values take bytes 200002-200081, beyond the game "
            "executable's 200080 bytes");
  // Weapon 1 would be at -2 + 2 = 0, before the first position, 1.
  fields.fields = {{"Damage", -2, 2}};
  EXPECT_NE(SlotProblem(fields, 200000)->find("no valid position"), std::string::npos);
  // Even a table without fields needs the name records, which end at byte 112806, one more than
  // this file has.
  fields.fieldCount = 0;
  fields.fields.clear();
  EXPECT_NE(SlotProblem(fields, 112805)->find("name records"), std::string::npos);
}

}  // namespace
}  // namespace murvo::tool

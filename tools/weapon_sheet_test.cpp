/*
 * Tests export, import planning, applying and the slot check against a game image built in memory.
 * The fixture puts a few values into a file of zeros, loads the weapon table from it and keeps the
 * exported sheet as parsed rows. A test edits cells, and Plan() turns the rows back into CSV and
 * compares them with the table as loaded. Tests that loop over cases export the sheet anew each
 * time, so no edit carries over to the next case.
 */
#include "tools/weapon_sheet.hpp"

#include <gtest/gtest.h>

#include "tools/csv.hpp"
#include "weapons/memory_file.hpp"
#include "weapons/value_codec.hpp"

namespace murvo::tool {
namespace {

// Columns: 1 the name, then the fields in this order.
const std::vector<FieldDescriptor> kFields = {
    {"Name", 112233, 14}, {"Damage", 500, 2}, {"Ammo", 700, 1},
    {"Price", 800, 4},    {"Spare", 1000, 0}, {"Motto", 2000, 20},
};
// Column numbers as Cell() takes them, from 1 with the name first. The field number is one less:
// Damage is column 3 and field 2.
constexpr int kDamage = 3, kAmmo = 4, kPrice = 5, kSpare = 6, kMotto = 7;

class WeaponSheet : public ::testing::Test {
 protected:
  WeaponSheet() {
    fields_.fieldCount = static_cast<int>(kFields.size());
    fields_.fields = kFields;
    // Long enough for the highest slot used: weapon 40's name begins at 40 * 14 + 112233 = 112793
    // and ends at 112806.
    ByteString bytes(113000, '\0');
    MemoryFile file(bytes);
    // A value lies at weapon * size + offset, counted from 1. This one write fills both the name
    // column and the Name field, which share their bytes.
    file.WriteAt(14 * 1 + 112233, *EncodeText("PLASMA", 14));
    // The explicit length keeps the text behind the inner NUL, where a plain literal would end.
    // The length byte says 3 although eight characters follow.
    file.WriteAt(14 * 2 + 112233, ByteString("\x03"
                                             "A\0B,\"x\"\\",
                                             9));
    file.WriteAt(1 * 2 + 500, "\xFF\xFF");  // weapon 1 Damage: -1
    file.WriteAt(2 * 1 + 700, "\xFF");      // weapon 2 Ammo: 255
    // The lowest 32-bit value, low byte first. Without the length of 4, the literal would be
    // empty, as it starts with a NUL.
    file.WriteAt(3 * 4 + 800, ByteString("\x00\x00\x00\x80", 4));
    file.WriteAt(4 * 2 + 500, "\xE8\x03");  // weapon 4 Damage: 1000
    game_ = file.bytes();
    weapons_ = Load(game_);
    sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
  }

  WeaponTable Load(const ByteString& bytes) const {
    MemoryFile file(bytes);
    return ReadWeaponTable(file, fields_);
  }

  static std::vector<std::vector<std::string>> Rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    for (const CsvRecord& record : ReadCsv(csv).records) rows.push_back(record.cells);
    return rows;
  }

  // Row 0 is the header, so a weapon's number is its row index, while the column, counted from 1,
  // loses one.
  std::string& Cell(int weapon, int column) {
    return sheet_[static_cast<std::size_t>(weapon)][static_cast<std::size_t>(column - 1)];
  }

  // Built with CsvLine so that weapon 2's name, with its comma and quotes, survives being read
  // again.
  std::string Csv() const {
    std::string csv;
    for (const auto& row : sheet_) csv += CsvLine(row);
    return csv;
  }

  ImportPlan Plan() const { return PlanWeaponImport(Csv(), "sheet.csv", fields_, weapons_); }

  FieldTable fields_;
  ByteString game_;
  WeaponTable weapons_;
  std::vector<std::vector<std::string>> sheet_;
};

TEST_F(WeaponSheet, CellsShowTheValuesAsTheEditorDoes) {
  // The header and 40 weapons.
  ASSERT_EQ(sheet_.size(), 41u);
  EXPECT_EQ(sheet_[0], (std::vector<std::string>{"name", "Name", "Damage", "Ammo", "Price", "Spare",
                                                 "Motto"}));
  EXPECT_EQ(Cell(1, 1), "PLASMA");
  EXPECT_EQ(Cell(1, 2), "PLASMA");
  EXPECT_EQ(Cell(2, 1), "A\\x00B,\"x\"\\\\");  // the length byte is not consulted
  EXPECT_EQ(Cell(1, kDamage), "-1");
  EXPECT_EQ(Cell(2, kAmmo), "255");
  EXPECT_EQ(Cell(3, kPrice), "-2147483648");
  EXPECT_EQ(Cell(4, kDamage), "1000");
  EXPECT_EQ(Cell(5, kDamage), "0");
  EXPECT_EQ(Cell(5, kSpare), "");
  EXPECT_EQ(Cell(5, 1), "");
}

// The sheet holds -1 and -2147483648, which entry would refuse, so this also proves that untouched
// cells skip the range check.
TEST_F(WeaponSheet, AnUnchangedSheetChangesNothing) {
  const ImportPlan plan = Plan();
  // front() is evaluated only when the check fails, and then there is a problem to show.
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
  // 16777217 is 2^24 + 1, which a 32-bit float cannot hold, so it shows that no digit is lost on
  // the way. The texts are a length byte, the upper-cased characters and NULs up to the field's
  // size: 1 + 6 + 7 = 14 for PLASMA.
  const Case cases[] = {
      {5, kAmmo, "254.5", "\xFE"},
      {5, kAmmo, "254.6", "\xFF"},
      {6, kDamage, " 1000 ", "\xE8\x03"},
      {7, kDamage, "32767", "\xFF\x7F"},
      {8, kPrice, "2147483647", "\xFF\xFF\xFF\x7F"},
      {9, kPrice, "16777217", ByteString("\x01\x00\x00\x01", 4)},
      {10, 2, "plasma", ByteString("\x06PLASMA\0\0\0\0\0\0\0", 14)},
      {11, kMotto, "gun-2 \xC3\xA9", ByteString("\x07GUN-2 \x82", 8) + ByteString(12, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // A fresh sheet for each case; otherwise earlier edits would add to the single change expected
    // below.
    sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
    Cell(c.weapon, c.column) = c.cell;
    if (c.column == 2) Cell(c.weapon, 1) = "PLASMA";  // the name follows its text field
    const ImportPlan plan = Plan();
    ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();
    ASSERT_EQ(plan.changes.size(), 1u);
    EXPECT_EQ(plan.changes[0].weapon, c.weapon);
    EXPECT_EQ(plan.changes[0].field, c.column - 1);
    EXPECT_EQ(plan.changes[0].line, c.weapon + 1);
    EXPECT_EQ(plan.changes[0].value, c.bytes);
  }
}

// Neither cell matches the exported text, so both are encoded and dropped only when their bytes
// prove equal to those held.
TEST_F(WeaponSheet, ACellThatEncodesToTheBytesHeldIsNoChange) {
  Cell(4, kDamage) = "1000.0";
  Cell(1, 2) = "plasma";  // upper-cased, it is what the record holds
  const ImportPlan plan = Plan();
  EXPECT_TRUE(plan.problems.empty());
  EXPECT_TRUE(plan.changes.empty());
}

TEST_F(WeaponSheet, EveryBadCellIsNamedAndNothingIsPlanned) {
  // The -1 that weapon 1 may keep is refused here, because in this cell it is an edit. Each bad
  // cell has its own row, so the problems come in weapon order, on line weapon + 1.
  Cell(6, kDamage) = "-1";
  Cell(7, kAmmo) = "256";
  Cell(8, kPrice) = "2147483648";
  Cell(9, kDamage) = "ten";
  Cell(10, 2) = "FOURTEEN CHARS";
  Cell(11, kSpare) = "5";
  Cell(12, kMotto) = "\\q";
  // No text field of this row changes, so there is no new name that the name cell could match.
  Cell(13, 1) = "RENAMED";
  Cell(14, kAmmo) = "7";  // good, but not written while others are bad
  const ImportPlan plan = Plan();
  EXPECT_TRUE(plan.changes.empty());
  // Long messages are split over two literals on purpose.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<std::string> expected = {
      "sheet.csv:7: weapon 6, column 3 \"Damage\": -1 is outside 0-32767",
      "sheet.csv:8: weapon 7, column 4 \"Ammo\": 256 is outside 0-255",
      "sheet.csv:9: weapon 8, column 5 \"Price\": 2147483648 is outside 0-2147483647",
      "sheet.csv:10: weapon 9, column 3 \"Damage\": \"ten\" is not a number",
      "sheet.csv:11: weapon 10, column 2 \"Name\": \"FOURTEEN CHARS\" has 14 characters, at "
      "most 13 fit",
      "sheet.csv:12: weapon 11, column 6 \"Spare\": a field of size 0 takes no value; leave "
      "the cell empty",
      "sheet.csv:13: weapon 12, column 7 \"Motto\": a backslash must begin \\\\ or \\xNN "
      "(character 1)",
      "sheet.csv:14: weapon 13: the name \"RENAMED\" differs from \"\"; names change with a "
      "text field's column, not this one",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  EXPECT_EQ(plan.problems, expected);
}

// Each edit must give exactly one problem. A wrong header ends the check before any row, and a
// surplus row is reported without its cells being looked at.
TEST_F(WeaponSheet, TheShapeOfTheSheetMustFitTheFieldTable) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, even those with an `auto`
    // parameter.
    void (*edit)(std::vector<std::vector<std::string>>&);
    std::string problem;
  };
  const Case cases[] = {
      {"renamed column", [](auto& rows) { rows[0][2] = "Dmg"; },
       "sheet.csv:1: column 3 is headed \"Dmg\" where \"Damage\" belongs"},
      {"missing column", [](auto& rows) { rows[0].pop_back(); },
       "sheet.csv:1: 6 columns where the 6 fields of the field description file and the name "
       "need 7"},
      {"short row", [](auto& rows) { rows[3].pop_back(); },
       "sheet.csv:4: weapon 3: 6 cells where the header has 7"},
      {"39 rows", [](auto& rows) { rows.pop_back(); },
       "sheet.csv: 39 weapon rows where 40 are needed"},
      {"41 rows", [](auto& rows) { rows.push_back(rows[1]); },
       "sheet.csv:42: more than 40 weapon rows"},
  };
  for (const Case& c : cases) {
    sheet_ = Rows(ExportWeaponSheet(fields_, weapons_));
    c.edit(sheet_);
    const ImportPlan plan = Plan();
    EXPECT_EQ(plan.problems, std::vector<std::string>{c.problem}) << c.what;
    EXPECT_TRUE(plan.changes.empty());
  }
}

TEST_F(WeaponSheet, ChangesTouchTheirSlotsAndNothingElse) {
  Cell(40, kPrice) = "305419896";  // 0x12345678
  Cell(1, kAmmo) = "9";
  const ImportPlan plan = Plan();
  ASSERT_TRUE(plan.problems.empty());
  MemoryFile file(game_);
  ApplyWeaponChanges(file, fields_, plan.changes);
  ByteString expected = game_;
  // Positions count from 1 and string indexes from 0, hence the - 1: the slot at 960 starts at
  // index 959. The bytes of 0x12345678 go in low byte first.
  expected.replace(40 * 4 + 800 - 1, 4, "\x78\x56\x34\x12");
  expected[1 + 700 - 1] = '\x09';
  EXPECT_EQ(file.bytes(), expected);
  // And the sheet of the patched file is the edited one.
  EXPECT_EQ(Rows(ExportWeaponSheet(fields_, Load(file.bytes()))), sheet_);
}

TEST(WeaponSlots, ATableIsUsableOnlyWhenTheFileHoldsEverySlot) {
  FieldTable fields;
  fields.fieldCount = 1;
  fields.fields = {{"Damage", 200000, 2}};
  // Weapon 40's slot starts at 200000 + 40 * 2 = 200080 and ends at 200081, so this file is just
  // long enough and the next is one byte short.
  EXPECT_EQ(SlotProblem(fields, 200081), std::nullopt);
  EXPECT_EQ(SlotProblem(fields, 200080),
            "entry 1 \"Damage\" reaches byte 200081 of a game executable of 200080 bytes");
  // Weapon 1 would lie at -2 + 1 * 2 = 0, before the first position, 1.
  fields.fields = {{"Damage", -2, 2}};
  EXPECT_NE(SlotProblem(fields, 200000)->find("no valid position"), std::string::npos);
  // With no fields left only the name records count; they end at 112806, one byte beyond this
  // file.
  fields.fieldCount = 0;
  fields.fields.clear();
  EXPECT_NE(SlotProblem(fields, 112805)->find("name records"), std::string::npos);
}

}  // namespace
}  // namespace murvo::tool

/*
 * Drives the two lists with scripted keys and compares the text of the recorded screen. The
 * fixture fills both tables so that a value tells its field and weapon, and the tests run the
 * weapon list as the entry point. A script that ends in Esc lets the run return; one that stops
 * earlier makes the next key request throw, which leaves the option list on the screen to be
 * examined. The option offset and the screen persist between runs within a test.
 */
#include "weapons/screen_lists.hpp"

#include <gtest/gtest.h>

#include "console/test_devices.hpp"
#include "weapons/files/value_codec.hpp"

namespace murvo {
namespace {

using namespace std::string_literals;

const ByteString kPointer = "\xAF";

// Good for 0..99: 7 gives "07". The fixed width makes every field name three characters long,
// which the tests rely on when they cut out substr(18, 3).
ByteString TwoDigits(int number) {
  return ByteString(1, AsChar(static_cast<std::uint8_t>('0' + number / 10))) +
         AsChar(static_cast<std::uint8_t>('0' + number % 10));
}

ByteString WeaponName(int weapon) {
  return "W" + TwoDigits(weapon);
}
ByteString FieldName(int field) {
  return "F" + TwoDigits(field);
}

// A weapon list row as the screen shows it, the option list not open.
ByteString WeaponRow(int weapon) {
  return "  " + WeaponName(weapon);
}

// A screen row with the option list open: the weapon's name, then field and value.
ByteString OptionRow(ByteView left, int field, ByteView value) {
  // Screen columns count from 1 and string indexes from 0, so padding to 18 puts the field name in
  // column 19 and padding to 64 puts the value in column 65.
  ByteString row(left);
  row.resize(18, ' ');
  row += FieldName(field);
  row.resize(64, ' ');
  return row + ByteString(value);
}

class ScreenTest : public ::testing::Test {
 protected:
  // `count` one-byte fields; field f holds f + weapon for every weapon.
  void MakeTables(int count) {
    // A negative count is stored as it is, with no fields behind it, so the tests can check that
    // it acts like an empty table.
    fields_.fieldCount = count;
    fields_.fields.clear();
    // Without the max, a count of -1 would turn into a huge size in the cast.
    weapons_.values.assign(static_cast<std::size_t>(std::max(count, 0)), {});
    for (int field = 1; field <= count; ++field) {
      fields_.fields.push_back({FieldName(field), 1000 * field, 1});
      for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
        // The largest sum used with 25 fields is 25 + 40 = 65, which fits the one byte.
        weapons_.Value(field, weapon) = EncodeLittleEndian(field + weapon, 1);
      }
    }
    for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
      // Blanks behind the name keep the rows easy to compare; NULs get a test of their own.
      weapons_.Name(weapon) = "\x03" + WeaponName(weapon) + ByteString(10, ' ');
    }
  }
  void Run() { RunWeaponList(console_, fields_, weapons_, state_); }
  void Keys(std::initializer_list<KeyString> keys) {
    for (const KeyString& key : keys) keys_.Type(key);
  }
  ByteString Row(int row) const { return testing::RowText(console_.screen(), row); }
  std::vector<ByteString> Rows(int first, int last) const {
    std::vector<ByteString> rows;
    for (int row = first; row <= last; ++row) rows.push_back(Row(row));
    return rows;
  }
  // The weapon list's 20 rows for the weapons given in row order.
  static std::vector<ByteString> WeaponRows(std::initializer_list<std::pair<int, int>> runs) {
    // Each pair is a run of weapon numbers with both ends included, so a wrapped list is two runs:
    // {40, 40}, {1, 19}.
    std::vector<ByteString> rows;
    for (const auto& [first, last] : runs) {
      for (int weapon = first; weapon <= last; ++weapon) rows.push_back(WeaponRow(weapon));
    }
    // The pointer replaces the blank in column 1 of the first row; the name behind it stays in
    // column 3.
    rows.front() = kPointer + rows.front().substr(1);
    return rows;
  }

  FieldTable fields_;
  WeaponTable weapons_;
  WeaponsEditorState state_;
  testing::ScriptedKeys keys_;
  testing::RecordingDisplay display_;
  // Declared after the keys and the display it is constructed from, since members are initialised
  // in declaration order.
  Console console_{keys_, display_};
};

TEST_F(ScreenTest, WeaponListOpensOnWeaponOneWithTheCursorOnRow23) {
  MakeTables(25);
  console_.MoveCursor(10, 3);
  // Old text on the screen shows whether the run clears it before drawing.
  console_.PrintLine("left over from the menu");
  Keys({kKeyEsc});
  Run();
  EXPECT_EQ(Row(1), "  WEAPONS:");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Rows(3, 22), WeaponRows({{1, 20}}));
  EXPECT_EQ(Row(23), "");
  // The last row drawn is 22, and printing it as a line moves the cursor to the start of row 23.
  EXPECT_EQ(console_.cursor(), (ScreenPos{23, 1}));
}

// The cases share one console without a reset because each visit starts again at weapon 1. The
// long scripts pass an end of the list: 41 times Up is one full round of 40 and one step more, so
// weapon 40 comes first.
TEST_F(ScreenTest, WeaponListWrapsBothWays) {
  MakeTables(25);
  struct Case {
    std::vector<KeyString> keys;
    std::vector<ByteString> rows;
  };
  const Case cases[] = {
      {{kKeyUp}, WeaponRows({{40, 40}, {1, 19}})},
      {{kKeyUp, kKeyDown}, WeaponRows({{1, 20}})},
      {std::vector<KeyString>(30, kKeyDown), WeaponRows({{31, 40}, {1, 10}})},
      {std::vector<KeyString>(40, kKeyDown), WeaponRows({{1, 20}})},
      {std::vector<KeyString>(41, kKeyUp), WeaponRows({{40, 40}, {1, 19}})},
      // Keys other than the four change nothing.
      {{kKeyDown, CharacterKey('x'), ExtendedKey(scan::kLeft)}, WeaponRows({{2, 21}})},
  };
  for (const Case& c : cases) {
    for (const KeyString& key : c.keys) keys_.Type(key);
    keys_.Type(kKeyEsc);
    Run();
    EXPECT_EQ(Rows(3, 22), c.rows) << c.keys.size() << " keys";
  }
}

TEST_F(ScreenTest, NameShowsAllThirteenBytesWhateverItsLengthByteSays) {
  MakeTables(25);
  // Split in two because a \x escape takes in all hex digits that follow it, and A to F are hex
  // digits.
  weapons_.Name(1) =
      "\x03"
      "ABCDEFGHIJKLM";
  // The s suffix keeps the NULs; a plain literal would be cut at the first one.
  weapons_.Name(2) = "\x06PLASMA\0\0\0\0\0\0\0"s;
  Keys({kKeyEsc});
  Run();
  EXPECT_EQ(Row(3), kPointer + " ABCDEFGHIJKLM");
  EXPECT_EQ(Row(4), "  PLASMA\0\0\0\0\0\0\0"s);
}

TEST_F(ScreenTest, OptionListShowsTheChosenWeaponsFields) {
  MakeTables(25);
  // Up takes the option offset from 0 to -1, which wraps to 24 in a table of 25. With no Esc the
  // script runs out while the option list is still open.
  Keys({kKeyDown, kKeyEnter, kKeyUp});
  EXPECT_THROW(Run(), testing::ScriptExhausted);
  // Weapon 2, optionTop 24: field 25 and then fields 1..19.
  EXPECT_EQ(Row(1), "  WEAPONS:        OPTIONS:");
  // Field 25 of weapon 2 holds 25 + 2 = 27, shown with a blank where a minus sign would go. Index
  // 16 is column 17, the place of the option pointer.
  EXPECT_EQ(Row(3), OptionRow(kPointer + " W02", 25, " 27").replace(16, 1, kPointer));
  EXPECT_EQ(Row(4), OptionRow("  W03", 1, " 3"));
  // Row 22 is list row 20: (20 - 1 + 24) % 25 + 1 = 19, and field 19 of weapon 2 holds 21.
  EXPECT_EQ(Row(22), OptionRow("  W21", 19, " 21"));
  EXPECT_EQ(state_.optionTop, 24);
}

TEST_F(ScreenTest, RowsOfShortTablesFollowATrueModulo) {
  struct Case {
    int count;
    std::vector<KeyString> keys;
    int first_row_field;
    int last_row_field;
  };
  // With 19 fields and offset 0 the twentieth row is 19 % 19 + 1 = 1 again; with 3 fields it is 19
  // % 3 + 1 = 2, and after Up, at offset 2, it is 21 % 3 + 1 = 1.
  const Case cases[] = {
      {19, {}, 1, 1},      {19, {kKeyUp}, 19, 19},        {3, {}, 1, 2},
      {3, {kKeyUp}, 3, 1}, {1, {kKeyDown, kKeyUp}, 1, 1},
  };
  for (const Case& c : cases) {
    MakeTables(c.count);
    // The state keeps the offset of the previous case, so it is put back before each one.
    state_.optionTop = 0;
    keys_.Type(kKeyEnter);
    for (const KeyString& key : c.keys) keys_.Type(key);
    EXPECT_THROW(Run(), testing::ScriptExhausted);
    EXPECT_EQ(Row(3).substr(18, 3), FieldName(c.first_row_field)) << c.count;
    EXPECT_EQ(Row(22).substr(18, 3), FieldName(c.last_row_field)) << c.count;
  }
}

TEST_F(ScreenTest, NoFieldsShowNoRowsAndKeysChangeNothing) {
  for (const int count : {-1, 0}) {
    MakeTables(count);
    // A value other than 0 shows that wrapping by a count of 0 leaves the offset alone.
    state_.optionTop = 7;
    Keys({kKeyEnter, kKeyUp, kKeyDown, kKeyEnter});
    EXPECT_THROW(Run(), testing::ScriptExhausted);
    EXPECT_EQ(state_.optionTop, 7);
    // The glyph and " W01" fill five columns, so 11 blanks bring the option pointer to column 17.
    EXPECT_EQ(Row(3), kPointer + " W01" + ByteString(11, ' ').append(kPointer));
    EXPECT_EQ(Row(4), "  W02");
  }
}

TEST_F(ScreenTest, OptionTopOutlivesTheListAndTheVisit) {
  MakeTables(25);
  // Field 7 in the pointer row, then weapon 2's list, then a fresh visit.
  Keys({kKeyEnter});
  // Six steps take the offset from 0 to 6. The keys after them open the list of weapon 2 as well,
  // which must not reset it.
  for (int i = 0; i < 6; ++i) keys_.Type(kKeyDown);
  Keys({kKeyEsc, kKeyDown, kKeyEnter, kKeyEsc, kKeyEsc});
  Run();
  EXPECT_EQ(state_.optionTop, 6);
  MakeTables(4);  // the next visit finds a shorter table: 6 comes back as 6 mod 4
  Keys({kKeyEnter});
  EXPECT_THROW(Run(), testing::ScriptExhausted);
  EXPECT_EQ(state_.optionTop, 2);
  EXPECT_EQ(Row(3).substr(18, 3), FieldName(3));
}

TEST_F(ScreenTest, LeavingTheOptionListErasesItsPointerAndHeader) {
  MakeTables(25);
  Keys({kKeyEnter, kKeyEsc, kKeyEsc});
  Run();
  EXPECT_EQ(Row(1), "  WEAPONS:");
  // The option rows are gone because the weapon list blanks its wide rows before it prints the
  // names again.
  EXPECT_EQ(Rows(3, 22), WeaponRows({{1, 20}}));
}

TEST_F(ScreenTest, ValueColumnByKind) {
  MakeTables(25);
  // The offsets are 0 here because drawing looks at the name and size of a field and not at its
  // position in the file.
  fields_.fields[0] = {"Word", 0, 2};
  weapons_.Value(1, 1) = "\xFF\xFF";
  fields_.fields[1] = {"Gap", 0, 0};
  weapons_.Value(2, 1) = "";
  fields_.fields[2] = {"Odd", 0, 3};
  weapons_.Value(3, 1) = "123";
  fields_.fields[3] = {"Name", 0, 14};
  weapons_.Value(4, 1) = "\x06PLASMA\0\0\0\0\0\0\0"s;
  // 60 characters: the value overwrites the name from column 65 on.
  fields_.fields[4] = {ByteString(60, 'N'), 0, 4};
  weapons_.Value(5, 1) = "\x00\x00\x00\x80"s;
  state_.optionTop = 0;
  Keys({kKeyEnter});
  EXPECT_THROW(Run(), testing::ScriptExhausted);
  // Two bytes of FF read as a signed number give -1. The name and its blanks fill columns 19..64,
  // 46 in all, so the value starts in column 65.
  EXPECT_EQ(Row(3).substr(18), "Word" + ByteString(42, ' ') + "-1");
  // Sizes 0 and 3 have no displayed form, so the name stands alone.
  EXPECT_EQ(Row(4).substr(18), "Gap");
  EXPECT_EQ(Row(5).substr(18), "Odd");
  EXPECT_EQ(Row(6).substr(18), "Name" + ByteString(42, ' ') + "PLASMA\0\0\0\0\0\0\0"s);
  // The name covers columns 19..78 and the 11 characters of the number cover 65..75, so 46 letters
  // remain before it and 3 after it.
  EXPECT_EQ(Row(7).substr(18), ByteString(46, 'N') + "-2147483648" + ByteString(3, 'N'));
}

TEST_F(ScreenTest, EnteredValuesShowAtOnce) {
  MakeTables(25);
  fields_.fields[1] = {"Name", 112233, 14};
  // Resized to the 14 bytes its field now has. Weapon 3 is the only one whose options this test
  // draws, so the others can keep their single byte.
  weapons_.Value(2, 3) = ByteString(14, '\0');
  Keys({kKeyDown, kKeyDown, kKeyEnter, kKeyEnter});
  keys_.TypeText("200").Type(kKeyEnter);
  keys_.Type(kKeyDown).Type(kKeyEnter).TypeText("plasma").Type(kKeyEnter);
  EXPECT_THROW(Run(), testing::ScriptExhausted);
  EXPECT_EQ(weapons_.Value(1, 3), "\xC8");
  // Weapon 3 is first on the left and field 2 on the right, so the last row has weapon (19 + 2) %
  // 40 + 1 = 22 and field (19 + 1) % 25 + 1 = 21, which holds 21 + 3 = 24.
  EXPECT_EQ(Row(22), OptionRow("  W22", 21, " 24"));
  EXPECT_EQ(Row(3).substr(18), "Name" + ByteString(42, ' ') + "PLASMA\0\0\0\0\0\0\0"s);
  EXPECT_EQ(Row(23), "");

  // A new visit opens on weapon 1, so two steps bring weapon 3 to the pointer row, now under the
  // name typed as a field value.
  Keys({kKeyDown, kKeyDown});
  EXPECT_THROW(Run(), testing::ScriptExhausted);
  EXPECT_EQ(Row(3), kPointer + " PLASMA\0\0\0\0\0\0\0"s);
}

}  // namespace
}  // namespace murvo

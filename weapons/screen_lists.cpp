/*
 * Runs the two nested key loops of the editor screen. Each pass wraps the scroll offset, redraws
 * the rows and then waits for a key, so the effect of a key shows on the next pass. Enter in the
 * weapon list runs the option list until Esc, and Enter there asks for a new value. The weapon
 * offset lasts for one visit, while the option offset sits in the state and carries over between
 * weapons and visits.
 */
#include "weapons/screen_lists.hpp"

#include "console/pointer_glyph.hpp"
#include "fileio/byte_string.hpp"
#include "weapons/files/value_codec.hpp"
#include "weapons/list_rows.hpp"
#include "weapons/value_entry.hpp"

namespace murvo {

namespace {

constexpr int kPointerRow = 3;
constexpr int kHeaderRow = 1;
constexpr int kWeaponColumn = 3;
constexpr int kWeaponPointerColumn = 1;
constexpr int kOptionPointerColumn = 17;
constexpr int kOptionColumn = 19;
constexpr int kValueColumn = 65;
constexpr std::size_t kWeaponRowWidth = 76;  // columns 3..78
constexpr std::size_t kOptionRowWidth = 62;  // columns 19..80
constexpr ByteView kWeaponsHeader = "WEAPONS:";
constexpr ByteView kOptionsHeader = "OPTIONS:";

void PrintAt(Console& console, int row, int column, ByteView text) {
  console.MoveCursor(row, column);
  console.PrintLine(text);
}

// Starting at 1 in an empty record would lie past its end, where substr throws, hence the 0. The
// view points into the record, which must outlive it.
ByteView NameText(const ByteString& record) {
  // The length byte is not consulted: all 13 characters show, whatever follows the name.
  return ByteView(record).substr(record.empty() ? 0 : 1);
}

void DrawWeaponRows(Console& console, const WeaponTable& weapons, int weaponTop) {
  for (int row = 1; row <= kListRows; ++row) {
    const int weapon = EntryInRow(row, weaponTop, kWeaponCount);
    // The blanks come first to remove a longer name from the previous pass and the rows a closed
    // option list left in columns 3..78.
    PrintAt(console, row + kPointerRow - 1, kWeaponColumn, ByteString(kWeaponRowWidth, ' '));
    PrintAt(console, row + kPointerRow - 1, kWeaponColumn, NameText(weapons.Name(weapon)));
  }
}

void DrawOptionRows(Console& console, int weapon, const FieldTable& fields,
                    const WeaponTable& weapons, int optionTop) {
  for (int row = 1; row <= kListRows; ++row) {
    const int screen_row = row + kPointerRow - 1;
    PrintAt(console, screen_row, kOptionColumn, ByteString(kOptionRowWidth, ' '));
    // EntryInRow takes a remainder by the count, so a count of 0 must not reach it; the row stays
    // blank.
    if (fields.LoadedCount() == 0) continue;
    const int field = EntryInRow(row, optionTop, fields.LoadedCount());
    const FieldDescriptor& descriptor = fields.Field(field);
    const ByteString shown = FormatValue(descriptor.size, weapons.Value(field, weapon));
    // Name first: a long name is overwritten by the value from column 65 on.
    PrintAt(console, screen_row, kOptionColumn, descriptor.name);
    PrintAt(console, screen_row, kValueColumn, shown);
  }
}

}  // namespace

void RunWeaponList(Console& console, const FieldTable& fields, WeaponTable& weapons,
                   WeaponsEditorState& state) {
  console.ClearScreen();
  PrintAt(console, kPointerRow, kWeaponPointerColumn, kPointerGlyph);
  PrintAt(console, kHeaderRow, kWeaponColumn, kWeaponsHeader);
  // Every visit opens on weapon 1, whatever the list showed last time.
  int weaponTop = 0;
  for (;;) {
    // Must precede the drawing: with an offset of -1 row 1 would ask for entry 0, while the
    // wrapped 39 gives entry 40.
    weaponTop = WrapTop(weaponTop, kWeaponCount);
    DrawWeaponRows(console, weapons, weaponTop);
    const KeyString key = console.WaitKey();
    if (key == kKeyUp) --weaponTop;
    if (key == kKeyDown) ++weaponTop;
    if (key == kKeyEsc) return;
    // Enter leaves the offset as wrapped at the top of this pass, so the weapon number lies in
    // 1..40.
    if (key == kKeyEnter) RunOptionList(console, weaponTop + 1, fields, weapons, state);
  }
}

void RunOptionList(Console& console, int weapon, const FieldTable& fields, WeaponTable& weapons,
                   WeaponsEditorState& state) {
  PrintAt(console, kPointerRow, kOptionPointerColumn, kPointerGlyph);
  PrintAt(console, kHeaderRow, kOptionColumn, kOptionsHeader);
  const int count = fields.LoadedCount();
  for (;;) {
    state.optionTop = WrapTop(state.optionTop, count);
    DrawOptionRows(console, weapon, fields, weapons, state.optionTop);
    const KeyString key = console.WaitKey();
    // Tested before the check for an empty table, or Esc could not leave a list without fields.
    if (key == kKeyEsc) break;
    if (count == 0) continue;
    if (key == kKeyUp) --state.optionTop;
    if (key == kKeyDown) ++state.optionTop;
    if (key == kKeyEnter) EnterValue(console, fields, weapons, state.optionTop + 1, weapon);
  }
  PrintAt(console, kPointerRow, kOptionPointerColumn, " ");
  // The header is above the rows that the weapon list redraws, so nothing else in these loops
  // would remove it.
  PrintAt(console, kHeaderRow, kOptionColumn, ByteString(kOptionsHeader.size(), ' '));
}

}  // namespace murvo

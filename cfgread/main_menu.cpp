/*
 * Draws the start screen and turns key presses into calls of the actions. The inner loop moves the
 * pointer until an action returns; the outer loop then redraws everything with the pointer back on
 * the first entry. The way out is an exception, from Quit or from an action.
 */
#include "cfgread/main_menu.hpp"

#include <array>

#include "console/pointer_glyph.hpp"

namespace murvo {

namespace {

constexpr int kPointerColumn = 1;
constexpr int kEntryColumn = 3;
constexpr int kTitleRow = 1;
constexpr int kBloodRow = 3;
constexpr int kWeaponsRow = 4;
constexpr int kPaletteRow = 5;
constexpr int kExitRow = 6;
constexpr int kCreditRow = 22;
// The entries must fill consecutive rows from here to kExitRow, because the pointer moves one row
// per key.
constexpr int kFirstEntryRow = kBloodRow;

struct MenuText {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<MenuText, 6> kMenuScreen{{
    {kTitleRow, kEntryColumn, "MurvoEd 2.05"},
    {kBloodRow, kEntryColumn, "Change amount of blood"},
    {kWeaponsRow, kEntryColumn, "Edit weapons"},
    {kPaletteRow, kEntryColumn, "Change palettte"},
    {kExitRow, kEntryColumn, "Exit"},
    {kCreditRow, 1, kCreditLine},
}};

void DrawMenu(Console& console) {
  console.ClearScreen();
  for (const MenuText& item : kMenuScreen) {
    console.MoveCursor(item.row, item.column);
    console.PrintLine(item.text);
  }
}

}  // namespace

void RunMainMenu(Console& console, const MenuActions& actions) {
  for (;;) {
    DrawMenu(console);
    int menuRow = kFirstEntryRow;
    bool action_ran = false;
    while (!action_ran) {
      // Wraps the previous key's step: Up from row 3 gives 2, which becomes 6; Down from 6 gives
      // 7, which becomes 3.
      if (menuRow == kFirstEntryRow - 1) menuRow = kExitRow;
      if (menuRow == kExitRow + 1) menuRow = kFirstEntryRow;
      console.MoveCursor(menuRow, kPointerColumn);
      console.PrintLine(kPointerGlyph);

      const KeyString key = console.WaitKey();
      // Erased while menuRow still holds the old row; after the step the old pointer would stay on
      // screen.
      console.MoveCursor(menuRow, kPointerColumn);
      console.PrintLine(" ");
      if (key == kKeyUp) --menuRow;
      if (key == kKeyDown) ++menuRow;
      // Actions and Quit both find the cursor here, below the menu.
      console.MoveCursor(kActionCursorRow, kActionCursorColumn);

      if (key == kKeyEnter) {
        switch (menuRow) {
          case kBloodRow:
            actions.change_blood_amount();
            action_ran = true;
            break;
          case kWeaponsRow:
            actions.edit_weapons();
            action_ran = true;
            break;
          case kPaletteRow:
            actions.change_palette();
            action_ran = true;
            break;
          default:
            // Control does not come back from here, since Quit throws.
            console.Quit();
        }
      } else if (key == kKeyEsc) {
        console.Quit();
      }
    }
  }
}

}  // namespace murvo

#include "cfgread/main_menu.hpp"

#include <array>

namespace murvo {

namespace {

constexpr std::uint8_t kPointerGlyph = 175;
constexpr int kFirstEntryRow = 3;
constexpr int kExitRow = 6;

struct MenuText {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<MenuText, 6> kMenuScreen{{
    {1, 3, "MurvoEd 2.05"},
    {3, 3, "Change amount of blood"},
    {4, 3, "Edit weapons"},
    {5, 3, "Change palettte"},
    {6, 3, "Exit"},
    {22, 1, kCreditLine},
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
      if (menuRow == kFirstEntryRow - 1) menuRow = kExitRow;
      if (menuRow == kExitRow + 1) menuRow = kFirstEntryRow;
      console.MoveCursor(menuRow, 1);
      console.PrintLine(ByteString(1, AsChar(kPointerGlyph)));

      const KeyString key = console.WaitKey();
      console.MoveCursor(menuRow, 1);
      console.PrintLine(" ");
      if (key == kKeyUp) --menuRow;
      if (key == kKeyDown) ++menuRow;
      // Actions and Quit both find the cursor here, below the menu.
      console.MoveCursor(10, 3);

      if (key == kKeyEnter) {
        switch (menuRow) {
          case 3:
            actions.change_blood_amount();
            action_ran = true;
            break;
          case 4:
            actions.edit_weapons();
            action_ran = true;
            break;
          case 5:
            actions.change_palette();
            action_ran = true;
            break;
          default:
            console.Quit();
        }
      } else if (key == kKeyEsc) {
        console.Quit();
      }
    }
  }
}

}  // namespace murvo

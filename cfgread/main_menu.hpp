#pragma once
// The start screen and the program's one loop.
#include <functional>

#include "console/console.hpp"

namespace murvo {

struct MenuActions {
  std::function<void()> change_blood_amount;
  std::function<void()> edit_weapons;
  std::function<void()> change_palette;
};

inline constexpr std::string_view kCreditLine = "Programmed by the MurvoEd team";

// Where every action (and Quit) finds the cursor: below the menu.
inline constexpr int kActionCursorRow = 10;
inline constexpr int kActionCursorColumn = 3;

// Never returns: it ends by Quit (QuitProgram) or by a failure thrown from an action.
[[noreturn]] void RunMainMenu(Console& console, const MenuActions& actions);

}  // namespace murvo

/*
 * Copies the key numbers that curses.h defines as macros into a plain struct, so that callers can
 * get them without including curses.h themselves.
 */
#include "terminal/curses_key_codes.hpp"

#include <curses.h>

namespace murvo {

CursesKeyCodes NcursesKeyCodes() {
  // Function keys need only their base, as ncurses numbers them upwards from KEY_F0: F5 is KEY_F0
  // + 5.
  return CursesKeyCodes{
      .up = KEY_UP,
      .down = KEY_DOWN,
      .left = KEY_LEFT,
      .right = KEY_RIGHT,
      .home = KEY_HOME,
      .end = KEY_END,
      .page_up = KEY_PPAGE,
      .page_down = KEY_NPAGE,
      .insert = KEY_IC,
      .delete_key = KEY_DC,
      .back_tab = KEY_BTAB,
      .keypad_a1 = KEY_A1,
      .keypad_a3 = KEY_A3,
      .keypad_c1 = KEY_C1,
      .keypad_c3 = KEY_C3,
      .find = KEY_FIND,
      .select = KEY_SELECT,
      .backspace = KEY_BACKSPACE,
      .enter = KEY_ENTER,
      .function_zero = KEY_F0,
  };
}

}  // namespace murvo

#include "console/terminal_capabilities.hpp"

#include <curses.h>
#include <term.h>

namespace murvo {

const char* StringCapability(const char* name) {
  char* value = tigetstr(name);
  // ncurses marks "not a string capability" with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

}  // namespace murvo

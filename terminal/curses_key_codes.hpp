#pragma once
// The key codes of the ncurses this program is linked with, for the key decoder.
#include "terminal/key_decoder.hpp"

namespace murvo {

CursesKeyCodes NcursesKeyCodes();

}  // namespace murvo

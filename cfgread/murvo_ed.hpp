#pragma once
#include "console/console.hpp"

namespace murvo {

// The whole program on a console: the main menu with the three actions on the files of the
// current directory, until the program ends. Returns the exit status.
int RunMurvoEd(Console& console);

}  // namespace murvo

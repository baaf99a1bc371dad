#pragma once
// The console's devices for this process: the real terminal when standard input and output
// are one, byte streams for whichever of them is redirected.
#include <memory>

#include "console/devices.hpp"

namespace murvo {

struct PlatformConsole {
  std::unique_ptr<KeySource> keys;
  std::unique_ptr<Display> display;
};

// Checks once whether standard input and output are the terminal and opens the devices.
// Destroying the result restores the terminal, leaving the program's last screen visible
// and the cursor where the program left it.
PlatformConsole OpenPlatformConsole();

}  // namespace murvo

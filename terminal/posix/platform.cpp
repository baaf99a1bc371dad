#include "terminal/platform.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "terminal/device_choice.hpp"
#include "terminal/platform_signals.hpp"
#include "terminal/terminal_device.hpp"

namespace murvo {

namespace {

// A closed standard descriptor would be handed to the next file the program opens, which
// would then be read as keys or overwritten by the screen's stream.
void KeepStandardDescriptorsOpen() {
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != descriptor) {
      dup2(null, descriptor);
      close(null);
    }
  }
}

}  // namespace

PlatformConsole OpenPlatformConsole() {
  KeepStandardDescriptorsOpen();
  // Before curses starts: it installs handlers of its own only where none is set.
  InstallSignalHandlers();
  const bool keyboard = isatty(STDIN_FILENO) == 1;
  const bool screen = isatty(STDOUT_FILENO) == 1;

  return ChooseDevices<TerminalRole>(keyboard, screen,
                                     [](TerminalRole role) { return TerminalDevice::Open(role); });
}

}  // namespace murvo

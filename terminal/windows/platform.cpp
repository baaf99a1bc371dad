#include "terminal/platform.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "terminal/device_choice.hpp"
#include "terminal/platform_signals.hpp"
#include "terminal/windows/console_device.hpp"

namespace murvo {

namespace {

// A standard descriptor without a handle would be handed to the next file the program
// opens; and the C runtime reads and writes text by default, which would turn LF into CR LF
// and end a redirected input at byte 1A.
void PrepareStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::_get_osfhandle(descriptor) == -1) {
      const int null = ::_wopen(L"NUL", _O_RDWR | _O_BINARY);
      if (null >= 0 && null != descriptor) {
        ::_dup2(null, descriptor);
        ::_close(null);
      }
    }
    ::_setmode(descriptor, _O_BINARY);
  }
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

}  // namespace

PlatformConsole OpenPlatformConsole() {
  PrepareStandardDescriptors();
  InstallSignalHandlers();
  const bool keyboard = IsConsole(STD_INPUT_HANDLE);
  const bool screen = IsConsole(STD_OUTPUT_HANDLE);

  return ChooseDevices<ConsoleRole>(keyboard, screen,
                                    [](ConsoleRole role) { return WindowsConsole::Open(role); });
}

}  // namespace murvo

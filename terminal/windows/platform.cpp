#include "terminal/platform.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "terminal/platform_signals.hpp"
#include "terminal/stream_devices.hpp"
#include "terminal/windows/console_device.hpp"

namespace murvo {

namespace {

// The console device serves as the display while the KeySource owns it.
class DisplayOf : public Display {
 public:
  explicit DisplayOf(Display& display) : display_(display) {}
  bool IsScreen() const override { return display_.IsScreen(); }
  void Stream(ByteView bytes) override { display_.Stream(bytes); }
  void Present(const ScreenModel& screen, CursorShape cursor) override {
    display_.Present(screen, cursor);
  }
  void Beep() override { display_.Beep(); }

 private:
  Display& display_;
};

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

  PlatformConsole platform;
  if (keyboard && screen) {
    if (auto console = WindowsConsole::Open(ConsoleRole::kKeysAndScreen)) {
      platform.display = std::make_unique<DisplayOf>(*console);
      platform.keys = std::move(console);
      return platform;
    }
  } else if (screen) {
    if (auto console = WindowsConsole::Open(ConsoleRole::kScreenOnly)) {
      platform.keys = std::make_unique<StreamKeys>();
      platform.display = std::move(console);
      return platform;
    }
  } else if (keyboard) {
    if (auto console = WindowsConsole::Open(ConsoleRole::kKeysOnly)) {
      platform.keys = std::move(console);
      platform.display = std::make_unique<StreamDisplay>();
      return platform;
    }
  }
  platform.keys = std::make_unique<StreamKeys>();
  platform.display = std::make_unique<StreamDisplay>();
  return platform;
}

}  // namespace murvo

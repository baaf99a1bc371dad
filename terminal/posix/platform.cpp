#include "terminal/platform.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "terminal/platform_signals.hpp"
#include "terminal/stream_devices.hpp"
#include "terminal/terminal_device.hpp"

namespace murvo {

namespace {

// The terminal device serves as the display while the KeySource owns it.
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

  PlatformConsole platform;
  if (keyboard && screen) {
    if (auto terminal = TerminalDevice::Open(TerminalRole::kKeysAndScreen)) {
      platform.display = std::make_unique<DisplayOf>(*terminal);
      platform.keys = std::move(terminal);
      return platform;
    }
  } else if (screen) {
    if (auto terminal = TerminalDevice::Open(TerminalRole::kScreenOnly)) {
      platform.keys = std::make_unique<StreamKeys>();
      platform.display = std::move(terminal);
      return platform;
    }
  } else if (keyboard) {
    if (auto terminal = TerminalDevice::Open(TerminalRole::kKeysOnly)) {
      platform.keys = std::move(terminal);
      platform.display = std::make_unique<StreamDisplay>();
      return platform;
    }
  }
  // Nothing that curses can drive: plain streams on both sides.
  platform.keys = std::make_unique<StreamKeys>();
  platform.display = std::make_unique<StreamDisplay>();
  return platform;
}

}  // namespace murvo

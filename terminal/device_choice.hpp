#pragma once
// Which devices the console runs on, by what standard input and output are: the platform's
// own device (the terminal, the Windows console) in the role they leave it, byte streams
// for whichever of them is redirected. The same rule on every platform; each platform says
// what its device is and how to open it (terminal/posix/platform.cpp,
// terminal/windows/platform.cpp).
#include <memory>
#include <utility>

#include "terminal/platform.hpp"
#include "terminal/stream_devices.hpp"

namespace murvo {

// The device serves as the display while the KeySource owns it.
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

// `open(Role)` gives the platform's device (a KeySource and a Display) for the role, or
// nothing where it cannot be driven: then plain streams serve on both sides.
template <typename Role, typename Open>
PlatformConsole ChooseDevices(bool keyboard, bool screen, Open open) {
  PlatformConsole platform;
  if (keyboard && screen) {
    if (auto device = open(Role::kKeysAndScreen)) {
      platform.display = std::make_unique<DisplayOf>(*device);
      platform.keys = std::move(device);
      return platform;
    }
  } else if (screen) {
    if (auto device = open(Role::kScreenOnly)) {
      platform.keys = std::make_unique<StreamKeys>();
      platform.display = std::move(device);
      return platform;
    }
  } else if (keyboard) {
    if (auto device = open(Role::kKeysOnly)) {
      platform.keys = std::move(device);
      platform.display = std::make_unique<StreamDisplay>();
      return platform;
    }
  }
  platform.keys = std::make_unique<StreamKeys>();
  platform.display = std::make_unique<StreamDisplay>();
  return platform;
}

}  // namespace murvo

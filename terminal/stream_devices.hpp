#pragma once
// The console's devices for a redirected standard input or output: keys are the input's
// bytes, one at a time, and the screen is the byte stream that the console writes.
#include <unistd.h>

#include "console/devices.hpp"

namespace murvo {

class StreamKeys : public KeySource {
 public:
  explicit StreamKeys(int descriptor = STDIN_FILENO) : descriptor_(descriptor) {}

  // Every byte is a one-byte key; kEndOfInput once the input is used up or unreadable.
  // SIGINT arrives as Ctrl-Break, SIGTERM and SIGHUP as SignalStop.
  KeyWait NextKey(std::optional<std::chrono::milliseconds> timeout, Key& key) override;
  std::chrono::nanoseconds Now() override;
  void Sleep(std::chrono::nanoseconds duration) override;
  bool IsKeyboard() const override { return false; }

 private:
  int descriptor_;
  bool ended_ = false;
};

class StreamDisplay : public Display {
 public:
  explicit StreamDisplay(int descriptor = STDOUT_FILENO) : descriptor_(descriptor) {}

  bool IsScreen() const override { return false; }
  // Written at once, so that the stream keeps the order of everything the process writes.
  // Once the reader of a pipe has gone, nothing more is written and the program is told to stop.
  void Stream(ByteView bytes) override;

 private:
  int descriptor_;
  bool gone_ = false;
};

}  // namespace murvo

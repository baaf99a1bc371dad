#pragma once
// The two small interfaces behind which the platform lives: where keys come from, and where
// the screen goes. The console's rules (console.hpp) are written once against them; the real
// terminal, the redirected streams and the test double each implement them.
#include <chrono>
#include <optional>

#include "console/key_string.hpp"
#include "console/screen_model.hpp"

namespace murvo {

enum class KeyWait { kKey, kTimeout, kEndOfInput };

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits at most `timeout` for the next key press, forever when there is no timeout.
  // A SIGTERM or SIGHUP that arrives while waiting ends the wait by throwing SignalStop.
  virtual KeyWait NextKey(std::optional<std::chrono::milliseconds> timeout, Key& key) = 0;
  // A monotonic clock; the test double's is virtual and moves only when someone waits.
  virtual std::chrono::nanoseconds Now() = 0;
  // Waits without looking at keys (a pause while the keys come from a redirected input).
  virtual void Sleep(std::chrono::nanoseconds duration) = 0;
  // False when keys are read from a redirected standard input.
  virtual bool IsKeyboard() const = 0;
};

enum class CursorShape { kHidden, kUnderline, kHalfBlock };

class Display {
 public:
  virtual ~Display() = default;
  // False when the standard output is redirected and the screen is a byte stream.
  virtual bool IsScreen() const = 0;
  // Bytes for a redirected standard output, in the order the program writes them.
  virtual void Stream(ByteView /*bytes*/) {}
  // Brings the real screen up to date; called before every wait for keys and at the end.
  virtual void Present(const ScreenModel& /*screen*/, CursorShape /*cursor*/) {}
  virtual void Beep() {}
};

}  // namespace murvo

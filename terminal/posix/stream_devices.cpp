#include "terminal/stream_devices.hpp"

#include <algorithm>
#include <cerrno>

#include "fileio/positioned_io.hpp"
#include "terminal/platform_signals.hpp"

namespace murvo {

namespace {
using std::chrono::milliseconds;
using clock = std::chrono::steady_clock;
}  // namespace

KeyWait StreamKeys::NextKey(std::optional<milliseconds> timeout, Key& key) {
  const auto deadline = timeout ? clock::now() + *timeout : clock::time_point::max();
  for (;;) {
    if (TakeSignalKey(key)) return KeyWait::kKey;
    if (ended_) return KeyWait::kEndOfInput;

    std::optional<milliseconds> left;
    if (timeout)
      left = std::max(std::chrono::ceil<milliseconds>(deadline - clock::now()), milliseconds{0});
    if (WaitForSignalOrInput(descriptor_, left)) {
      unsigned char byte = 0;
      const ssize_t got = read(descriptor_, &byte, 1);
      if (got == 1) {
        key = Key{CharacterKey(byte), false};
        return KeyWait::kKey;
      }
      if (got == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
      continue;
    }
    if (timeout && clock::now() >= deadline) return KeyWait::kTimeout;
  }
}

std::chrono::nanoseconds StreamKeys::Now() {
  return clock::now().time_since_epoch();
}

void StreamKeys::Sleep(std::chrono::nanoseconds duration) {
  SleepNoticingSignals(duration);
}

void StreamDisplay::Stream(ByteView bytes) {
  if (gone_) return;
  // Nobody is left to tell when the output itself fails (a full disk). A reader that has
  // gone will read nothing more: the program ends at its next wait.
  if (WriteAll(descriptor_, bytes).error == EPIPE) {
    gone_ = true;
    RecordOutputGone();
  }
}

}  // namespace murvo

// The redirected streams on Windows: the standard handles in binary mode (set at start), so
// that the bytes are the program's, CR LF and 1A included.
#include "terminal/stream_devices.hpp"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "fileio/windows/windows_handles.hpp"
#include "fileio/windows_errors.hpp"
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
      DWORD got = 0;
      const HANDLE input = windows::HandleOf(descriptor_);
      if (::ReadFile(input, &byte, 1, &got, nullptr) && got == 1) {
        key = Key{CharacterKey(byte), false};
        return KeyWait::kKey;
      }
      ended_ = true;  // the end of a file or a pipe, or a read that failed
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

bool WriteAll(int descriptor, ByteView bytes) {
  const HANDLE output = windows::HandleOf(descriptor);
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    if (!::WriteFile(output, bytes.data(), want, &written, nullptr)) {
      errno = ErrnoForWindowsError(static_cast<std::uint32_t>(::GetLastError()));
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

void StreamDisplay::Stream(ByteView bytes) {
  if (gone_) return;
  // Nobody is left to tell when the output itself fails (a full disk). A reader that has
  // gone will read nothing more: the program ends at its next wait.
  if (!WriteAll(descriptor_, bytes) && errno == EPIPE) {
    gone_ = true;
    RecordOutputGone();
  }
}

}  // namespace murvo

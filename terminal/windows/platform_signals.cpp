// Console control events in place of signals: Ctrl-Break (and a Ctrl-C that the console
// turns into an event: keys from a redirected input) is the break, a closed window, a log-off
// or a shut-down is a stop. The handler runs on a thread of its own, so it only records what
// arrived and wakes the wait, as the POSIX signal handlers do.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "fileio/failure.hpp"
#include "fileio/windows/windows_handles.hpp"
#include "terminal/platform_signals.hpp"

namespace murvo {

namespace {

// The numbers of the exit statuses are POSIX's on every platform: a closed window ends as a
// hang-up does (129), a reader gone from the output as SIGPIPE (141).
constexpr int kHangUp = 1;
constexpr int kBrokenPipe = 13;
// Windows ends the process this long after a close event's handler was called; the handler
// keeps it alive for the program to close its files and give the console back.
constexpr DWORD kCloseGraceMs = 4500;
// How often a wait looks at a pipe, which Windows cannot wait on.
constexpr DWORD kPipeLookMs = 10;

std::atomic<int> g_stop_signal{0};
std::atomic<bool> g_interrupted{false};
std::atomic<bool> g_output_gone{false};
// The event that wakes a wait, for the process's lifetime.
class WakeEvent {
 public:
  WakeEvent() = default;
  ~WakeEvent() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
  }
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;
  void Make() {
    if (handle_ == nullptr) handle_ = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};
WakeEvent g_wake;

BOOL WINAPI RecordControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      g_interrupted = true;
      ::SetEvent(g_wake.get());
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      int none = 0;
      g_stop_signal.compare_exchange_strong(none, kHangUp);
      ::SetEvent(g_wake.get());
      // Returning would end the process at once; the program ends it when it is done.
      ::Sleep(kCloseGraceMs);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

bool TakeFlag(std::atomic<bool>& flag) {
  return flag.exchange(false);
}

// Whether something can be read from the handle now, for those Windows cannot wait on.
bool PipeHasInput(HANDLE handle) {
  DWORD available = 0;
  if (!::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) return true;  // ended
  return available > 0;
}

}  // namespace

void InstallSignalHandlers() {
  g_wake.Make();
  ::SetConsoleCtrlHandler(RecordControlEvent, TRUE);
}

void ThrowIfStopSignal() {
  if (const int signal_number = g_stop_signal; signal_number != 0) throw SignalStop(signal_number);
  if (g_output_gone) throw SignalStop(kBrokenPipe);
}

void RecordOutputGone() {
  g_output_gone = true;
}

bool OutputGone() {
  return g_output_gone;
}

// No job control: nothing stops or continues the process from outside.
bool TakeContinued() {
  return false;
}
void CatchStopRequests() {}
void StopAtStopRequests() {}
bool TakeStopRequest() {
  return false;
}
void StopAsAsked() {}
// The console reports a new size among its input events, to the console device itself.
bool TakeResized() {
  return false;
}

bool WaitForSignalOrInput(int descriptor, std::optional<std::chrono::milliseconds> timeout) {
  if (g_wake.get() == nullptr) InstallSignalHandlers();
  using clock = std::chrono::steady_clock;
  const auto deadline = timeout ? clock::now() + *timeout : clock::time_point::max();
  const HANDLE input = descriptor >= 0 ? windows::HandleOf(descriptor) : nullptr;
  const DWORD type = input != nullptr ? ::GetFileType(input) : FILE_TYPE_UNKNOWN;
  // A file (or a closed input) is always ready: its read says whether it ended.
  if (input != nullptr && (input == INVALID_HANDLE_VALUE || type == FILE_TYPE_DISK)) return true;
  for (;;) {
    DWORD wait_ms = INFINITE;
    if (timeout) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now());
      wait_ms = static_cast<DWORD>(std::max<long long>(left.count(), 0));
    }
    const bool pipe = type == FILE_TYPE_PIPE;
    if (pipe) wait_ms = std::min(wait_ms, kPipeLookMs);
    HANDLE handles[2] = {g_wake.get(), input};
    const DWORD count = input != nullptr && type == FILE_TYPE_CHAR ? 2 : 1;
    const DWORD woke = ::WaitForMultipleObjects(count, handles, FALSE, wait_ms);
    if (woke == WAIT_OBJECT_0) return false;
    if (woke == WAIT_OBJECT_0 + 1) return true;
    if (pipe && PipeHasInput(input)) return true;
    if (woke == WAIT_FAILED) return true;  // the read reports why
    if (timeout && clock::now() >= deadline) return false;
  }
}

bool TakeSignalKey(Key& key) {
  ThrowIfStopSignal();
  if (!TakeFlag(g_interrupted)) return false;
  key = Key{{}, true};
  return true;
}

void SleepNoticingSignals(std::chrono::nanoseconds duration) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + duration;
  for (auto now = clock::now(); now < deadline; now = clock::now()) {
    ThrowIfStopSignal();
    WaitForSignalOrInput(-1, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
  }
  ThrowIfStopSignal();
}

void ResetSignalsForTesting() {
  g_stop_signal = 0;
  g_interrupted = false;
  g_output_gone = false;
  if (g_wake.get() != nullptr) ::ResetEvent(g_wake.get());
}

}  // namespace murvo

#include "terminal/platform_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "fileio/failure.hpp"
#include "terminal/posix/readiness_wait.hpp"

namespace murvo {

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;
volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_stop_requested = 0;
volatile std::sig_atomic_t g_output_gone = 0;
int g_wake_pipe[2] = {-1, -1};

extern "C" void RecordSignal(int signal_number) {
  const int saved_errno = errno;
  if (signal_number == SIGINT) {
    g_interrupted = 1;
  } else if (signal_number == SIGCONT) {
    g_continued = 1;
  } else if (signal_number == SIGWINCH) {
    g_resized = 1;
  } else if (signal_number == SIGTSTP) {
    g_stop_requested = 1;
  } else if (g_stop_signal == 0) {
    g_stop_signal = signal_number;
  }
  if (g_wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(g_wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

// pipe() and fcntl() rather than pipe2(), which macOS lacks; no other thread opens
// descriptors or starts programs meanwhile.
void MakeWakePipe() {
  if (g_wake_pipe[0] >= 0) return;
  if (pipe(g_wake_pipe) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
    return;
  }
  for (const int end : g_wake_pipe) {
    fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  }
}

struct sigaction RecordingAction() {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking wait should come back and look at the flags.
  action.sa_flags = 0;
  return action;
}

// True once after the flag's signal arrived (several close together count once).
bool TakeFlag(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

// Drains the wake pipe after the flags have been looked at.
void DrainSignalWake() {
  if (g_wake_pipe[0] < 0) return;
  char buffer[64];
  while (read(g_wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

void InstallSignalHandlers() {
  MakeWakePipe();
  const struct sigaction action = RecordingAction();
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCONT, SIGWINCH}) {
    sigaction(signal_number, &action, nullptr);
  }
  // A failing write is reported where it happens instead: a standard output whose reader has
  // gone (EPIPE), a file grown over the size limit (EFBIG, the failure stop's "Disk full").
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal_number : {SIGPIPE, SIGXFSZ}) sigaction(signal_number, &ignore, nullptr);
}

void ThrowIfStopSignal() {
  if (const int signal_number = g_stop_signal; signal_number != 0) throw SignalStop(signal_number);
  if (g_output_gone != 0) throw SignalStop(SIGPIPE);
}

void RecordOutputGone() {
  g_output_gone = 1;
}

bool OutputGone() {
  return g_output_gone != 0;
}

bool TakeResized() {
  return TakeFlag(g_resized);
}

bool TakeContinued() {
  return TakeFlag(g_continued);
}

void CatchStopRequests() {
  MakeWakePipe();
  const struct sigaction action = RecordingAction();
  sigaction(SIGTSTP, &action, nullptr);
}

void StopAtStopRequests() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
}

bool TakeStopRequest() {
  return TakeFlag(g_stop_requested);
}

void StopAsAsked() {
  struct sigaction ours {};
  sigaction(SIGTSTP, nullptr, &ours);
  StopAtStopRequests();
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

bool TakeSignalKey(Key& key) {
  ThrowIfStopSignal();
  if (!TakeFlag(g_interrupted)) return false;  // a SIGINT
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

bool WaitForSignalOrInput(int descriptor, std::optional<std::chrono::milliseconds> timeout) {
  const Readiness ready = WaitForReadable(g_wake_pipe[0], descriptor, timeout);
  if (ready.wake) DrainSignalWake();
  return ready.input;
}

void ResetSignalsForTesting() {
  g_stop_signal = 0;
  g_interrupted = 0;
  g_continued = 0;
  g_resized = 0;
  g_stop_requested = 0;
  g_output_gone = 0;
  DrainSignalWake();
}

}  // namespace murvo

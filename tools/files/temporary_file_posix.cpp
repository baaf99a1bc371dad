/*
 * Creates a randomly named file in the output's directory for the caller to fill, then renames it
 * over the output. The constructor records the file's name and directory in globals, where the
 * signal handler finds them to unlink it. There is one such record for the process, so one object
 * may be live at a time. RenameTo or the destructor ends the record and puts the earlier signal
 * actions back.
 */
#include "tools/files/temporary_file_posix.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>

#include "fileio/posix/signals_held.hpp"
#include "tools/files/descriptor_io_posix.hpp"

namespace murvo::tool {

namespace {

// The name is kept in a fixed buffer: the handler may only make async-signal-safe calls.
char g_temporary_name[NAME_MAX + 1];
// Borrowed from the live object's directory_, which owns and closes it.
int g_temporary_directory = -1;
volatile std::sig_atomic_t g_temporary_set = 0;

// The signal is blocked while its own handler runs, so the one raised here stays pending and ends
// the process when the handler returns.
extern "C" void RemoveTemporaryAndEnd(int signal_number) {
  if (g_temporary_set != 0) ::unlinkat(g_temporary_directory, g_temporary_name, 0);
  // The default action ends the process as the signal would have: the caller sees 128+n.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

TemporaryFile::TemporaryFile(const OutputTarget& target, mode_t mode) {
  // A descriptor of its own keeps the directory open for the later unlink, whatever becomes of
  // `target`.
  directory_ = UniqueFd(::fcntl(target.directory.get(), F_DUPFD_CLOEXEC, 0));
  if (!directory_.valid()) Fail(target.path, "cannot create a temporary file beside it", errno);
  // The temporary file's name is never half recorded, nor recorded for a file renamed.
  const SignalsHeld blocked(kCleanupSignals);
  // O_EXCL makes a taken name fail with EEXIST, which is tried again; another error ends the loop
  // at once, and so does the 101st clash.
  for (int tries = 0; !fd_.valid(); ++tries) {
    name_ = TemporaryName(target);
    fd_ = UniqueFd(::openat(directory_.get(), name_.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd_.valid() && (errno != EEXIST || tries == 100)) {
      Fail(target.path, "cannot create a temporary file beside it", errno);
    }
  }
  // It fits with its closing NUL, since TemporaryName keeps to NAME_MAX bytes.
  std::memcpy(g_temporary_name, name_.c_str(), name_.size() + 1);
  g_temporary_directory = directory_.get();
  g_temporary_set = 1;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndEnd;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    ::sigaction(kCleanupSignals[i], nullptr, &old_actions_[i]);
    // A signal the caller ignores (nohup) stays ignored.
    if (old_actions_[i].sa_handler != SIG_IGN) ::sigaction(kCleanupSignals[i], &action, nullptr);
  }
}

TemporaryFile::~TemporaryFile() {
  const SignalsHeld blocked(kCleanupSignals);
  if (!renamed_) ::unlinkat(directory_.get(), name_.c_str(), 0);
  Forget();
}

void TemporaryFile::RenameTo(const OutputTarget& target) {
  const SignalsHeld blocked(kCleanupSignals);
  if (::renameat(directory_.get(), name_.c_str(), target.directory.get(), target.name.c_str()) !=
      0) {
    Fail(target.path, "cannot replace", errno);
  }
  // The old name is no longer this object's to unlink. After a failed rename this stays false, and
  // the destructor removes the file.
  renamed_ = true;
  Forget();
}

std::string TemporaryFile::TemporaryName(const OutputTarget& target) {
  constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kRandomLetters = 6;
  constexpr std::size_t kAdded = 2 + kRandomLetters;  // the two dots
  const long longest = ::fpathconf(target.directory.get(), _PC_NAME_MAX);
  const std::size_t most =
      longest > 0 ? std::min<std::size_t>(static_cast<std::size_t>(longest), NAME_MAX) : NAME_MAX;
  // With a limit of 255 bytes, 8 go to the dots and random letters and 247 are left for the copy.
  std::string kept = target.name.substr(0, most - kAdded);
  // A byte of the form 10xxxxxx continues a character. If the first byte cut off is one, the cut
  // split a character, and its kept bytes go too: a two-byte letter at bytes 247 and 248 is
  // dropped whole.
  while (kept.size() < target.name.size() && !kept.empty() &&
         (static_cast<unsigned char>(target.name[kept.size()]) & 0xC0) == 0x80) {
    kept.pop_back();
  }
  std::array<unsigned char, kRandomLetters> random{};
  if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
    // Without the kernel's random numbers a clash is only likelier, and O_EXCL still holds.
    const auto seed = static_cast<std::uint64_t>(::getpid()) ^
                      static_cast<std::uint64_t>(::time(nullptr)) * 2654435761u;
    for (std::size_t i = 0; i < random.size(); ++i) {
      random[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
  }
  std::string name = "." + kept + ".";
  for (const unsigned char byte : random) name += kLetters[byte % kLetters.size()];
  return name;
}

void TemporaryFile::Forget() {
  // The destructor comes here again after a rename, with nothing left to undo.
  if (g_temporary_set == 0) return;
  g_temporary_set = 0;
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    ::sigaction(kCleanupSignals[i], &old_actions_[i], nullptr);
  }
}

// By default a write past the file size limit ends the process; with SIGXFSZ ignored it fails with
// EFBIG instead. The setting holds for the whole process.
void ReportFileSizeLimitAsError() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace murvo::tool

#include "tools/file_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "fileio/failure.hpp"
#include "fileio/name_resolution.hpp"
#include "fileio/positioned_io.hpp"
#include "fileio/whole_file.hpp"
#include "tools/tool_error.hpp"

namespace murvo::tool {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error_number) {
  throw ToolError(path + ": " + what + ": " + std::strerror(error_number));
}
[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw ToolError(path + ": " + why);
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

void WriteAll(int fd, ByteView bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Fail(path, "cannot write", errno);
    done += static_cast<std::size_t>(put);
  }
}

void WriteAllAt(int fd, ByteView bytes, off_t offset, const std::string& path) {
  const TransferResult put = WriteAtOffset(fd, bytes, offset);
  if (put.error != 0) Fail(path, "cannot write", put.error);
}

// ---- the temporary file that a signal must not leave behind ----

// The path is kept in a fixed buffer: the handler may only make async-signal-safe calls.
char g_temporary_path[PATH_MAX + 1];
volatile std::sig_atomic_t g_temporary_set = 0;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryAndEnd(int signal_number) {
  if (g_temporary_set != 0) ::unlink(g_temporary_path);
  // The default action ends the process as the signal would have: the caller sees 128+n.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Blocks the cleanup signals for its lifetime, so that the temporary file's name is never
// half recorded or recorded for a file already renamed.
class CleanupSignalsBlocked {
 public:
  CleanupSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kCleanupSignals) sigaddset(&set, number);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~CleanupSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
  CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

 private:
  sigset_t old_{};
};

// A temporary file beside the output; removed unless the rename took it, and by the cleanup
// signals while it exists.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& final_path) {
    path_ = DirectoryOf(final_path) + "/." + BaseNameOf(final_path) + ".XXXXXX";
    if (path_.size() > PATH_MAX) Refuse(final_path, "name too long");
    const CleanupSignalsBlocked blocked;
    fd_ = UniqueFd(::mkostemp(path_.data(), O_CLOEXEC));
    if (!fd_.valid()) Fail(final_path, "cannot create a temporary file beside it", errno);
    std::memcpy(g_temporary_path, path_.c_str(), path_.size() + 1);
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
  ~TemporaryFile() {
    const CleanupSignalsBlocked blocked;
    if (!renamed_) ::unlink(path_.c_str());
    Forget();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_.get(); }
  UniqueFd& descriptor() { return fd_; }

  void RenameTo(const std::string& final_path) {
    const CleanupSignalsBlocked blocked;
    if (::rename(path_.c_str(), final_path.c_str()) != 0) Fail(final_path, "cannot replace", errno);
    renamed_ = true;
    Forget();
  }

 private:
  void Forget() {
    if (g_temporary_set == 0) return;
    g_temporary_set = 0;
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
      ::sigaction(kCleanupSignals[i], &old_actions_[i], nullptr);
    }
  }

  std::string path_;
  UniqueFd fd_;
  bool renamed_ = false;
  struct sigaction old_actions_[std::size(kCleanupSignals)]{};
};

// ---- where an output goes ----

enum class OutputKind { kNewFile, kRegularFile, kInPlace, kDescriptor };

struct OutputTarget {
  std::string path;  // after the symbolic links
  OutputKind kind = OutputKind::kNewFile;
  struct stat existing {};
  int fd = -1;  // kDescriptor
};

// A link is followed as the kernel's protected-symlinks rule follows one: not in a sticky,
// world-writable directory (/tmp) unless the link belongs to the caller or to the directory's
// owner. A rename would replace the link's target, which the kernel itself never checks.
void CheckLinkMayBeFollowed(const std::string& link, const struct stat& link_info) {
  struct stat directory {};
  if (::stat(DirectoryOf(link).c_str(), &directory) != 0) return;
  const bool sticky_shared =
      (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  if (sticky_shared && link_info.st_uid != ::geteuid() && link_info.st_uid != directory.st_uid) {
    Refuse(link, "a symbolic link of another user in a shared sticky directory; not followed");
  }
}

// The descriptor that a name such as /dev/stdout or /dev/fd/3 stands for. Such a name is
// written through the descriptor the tool already holds, never opened afresh or replaced: a
// new open would lose the shell's O_APPEND, a replace would leave the shell's file behind.
std::optional<int> DescriptorOf(const std::string& name) {
  if (name == "/dev/stdout") return STDOUT_FILENO;
  if (name == "/dev/stderr") return STDERR_FILENO;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view number = std::string_view(name).substr(prefix.size());
    int fd = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
    if (error == std::errc{} && end == number.data() + number.size() && !number.empty()) return fd;
  }
  return std::nullopt;
}

// A name whose links lead into /proc (/proc/self/fd/5, a process's files) is opened as given
// and written in place: its links are the kernel's own and name no path to rename over.
OutputTarget KernelTarget(const std::string& name) {
  OutputTarget target{name};
  if (::stat(name.c_str(), &target.existing) != 0) Fail(name, "cannot write", errno);
  const mode_t mode = target.existing.st_mode;
  if (!(S_ISREG(mode) || S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))) {
    Refuse(name, std::string("is ") + KindOf(mode) + "; not written");
  }
  target.kind = OutputKind::kInPlace;
  return target;
}

OutputTarget FindOutputTarget(const std::string& name) {
  constexpr int kMostLinks = 40;  // as the kernel's own limit
  OutputTarget target{name};
  if (auto fd = DescriptorOf(name)) {
    target.kind = OutputKind::kDescriptor;
    target.fd = *fd;
    return target;
  }
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(target.path.c_str(), &info) != 0) {
      if (errno != ENOENT) Fail(name, "cannot write", errno);
      if (links > 0)
        Refuse(name, "a dangling symbolic link (to " + target.path + "); not replaced");
      return target;
    }
    if (S_ISLNK(info.st_mode)) {
      if (links == kMostLinks) Fail(name, "cannot write", ELOOP);
      CheckLinkMayBeFollowed(target.path, info);
      std::string linked(PATH_MAX, '\0');
      const ssize_t length = ::readlink(target.path.c_str(), linked.data(), linked.size());
      if (length < 0) Fail(name, "cannot write", errno);
      linked.resize(static_cast<std::size_t>(length));
      if (linked.starts_with("/proc/")) return KernelTarget(name);
      target.path = linked.starts_with('/') ? linked : DirectoryOf(target.path) + "/" + linked;
      continue;
    }
    target.existing = info;
    if (S_ISREG(info.st_mode)) {
      target.kind = OutputKind::kRegularFile;
    } else if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
      target.kind = OutputKind::kInPlace;
    } else {
      Refuse(name, std::string("is ") + KindOf(info.st_mode) + "; not written");
    }
    return target;
  }
}

// The old file's owner, group and permissions for the file that replaces it. Where the
// owner cannot be given (not root), a set-user-ID or set-group-ID bit is not carried over
// to a file of another owner.
void TakeOverAttributes(int fd, const OutputTarget& target) {
  mode_t mode = 0666 & ~CurrentUmask();
  if (target.kind == OutputKind::kRegularFile) {
    mode = target.existing.st_mode & 07777;
    struct stat own {};
    if (::fstat(fd, &own) != 0) Fail(target.path, "cannot write", errno);
    if (own.st_uid != target.existing.st_uid || own.st_gid != target.existing.st_gid) {
      if (::fchown(fd, target.existing.st_uid, target.existing.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
      }
    }
  }
  if (::fchmod(fd, mode) != 0) Fail(target.path, "cannot set permissions", errno);
}

void Commit(TemporaryFile& temporary, const OutputTarget& target) {
  if (::fsync(temporary.fd()) != 0) Fail(target.path, "cannot write", errno);
  if (const int error = temporary.descriptor().Close(); error != 0) {
    Fail(target.path, "cannot write", error);
  }
  temporary.RenameTo(target.path);
  // The rename itself is on the disk only once the directory is.
  const UniqueFd directory(
      ::open(DirectoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
}

void WriteInPlace(const OutputTarget& target, ByteView bytes) {
  if (target.kind == OutputKind::kDescriptor) return WriteAll(target.fd, bytes, target.path);
  // A regular file reached through /proc is written whole, as a shell's > would write it.
  const int truncate = S_ISREG(target.existing.st_mode) ? O_TRUNC : 0;
  UniqueFd fd(::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | truncate));
  if (!fd.valid()) Fail(target.path, "cannot open", errno);
  WriteAll(fd.get(), bytes, target.path);
  if (const int error = fd.Close(); error != 0) Fail(target.path, "cannot write", error);
}

// Copies `from` into `to` data extent by data extent, so that a hole stays a hole.
void CopyKeepingHoles(int from, int to, std::int64_t size, const std::string& path) {
  std::vector<char> buffer(1 << 16);
  off_t at = 0;
  while (at < size) {
    off_t data = ::lseek(from, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole up to the end
    if (data < 0) data = at;                // no hole support: copy everything
    off_t hole = ::lseek(from, data, SEEK_HOLE);
    if (hole < 0) hole = static_cast<off_t>(size);
    for (off_t offset = data; offset < hole;) {
      const auto want = static_cast<std::size_t>(
          std::min<off_t>(hole - offset, static_cast<off_t>(buffer.size())));
      const TransferResult got = ReadAtOffset(from, std::span(buffer.data(), want), offset);
      if (got.error != 0) Fail(path, "cannot read", got.error);
      if (got.done == 0) break;
      WriteAllAt(to, ByteView(buffer.data(), got.done), offset, path);
      offset += static_cast<off_t>(got.done);
    }
    at = hole;
  }
  if (::ftruncate(to, static_cast<off_t>(size)) != 0) Fail(path, "cannot write", errno);
}

// The open descriptor of a regular input, or ToolError saying why it is not one.
UniqueFd OpenRegularInput(const std::string& path, struct stat& info) {
  if (path == kStandardStream) {
    if (::fstat(STDIN_FILENO, &info) != 0) Fail("standard input", "cannot read", errno);
    return UniqueFd(::dup(STDIN_FILENO));
  }
  // Looked at before the open: opening a FIFO would wait for a writer.
  if (::stat(path.c_str(), &info) != 0) Fail(path, "cannot open", errno);
  if (!S_ISREG(info.st_mode))
    Refuse(path, std::string("is ") + KindOf(info.st_mode) + "; not read");
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) Fail(path, "cannot open", errno);
  if (::fstat(fd.get(), &info) != 0) Fail(path, "cannot read", errno);
  if (!S_ISREG(info.st_mode))
    Refuse(path, std::string("is ") + KindOf(info.st_mode) + "; not read");
  return fd;
}

// Up to `most` bytes; `more` tells whether there was at least one byte beyond them.
ByteString ReadBounded(const std::string& path, std::size_t most, bool& more) {
  struct stat info {};
  const UniqueFd fd = OpenRegularInput(path, info);
  DescriptorRead read = ReadUpTo(fd.get(), most);
  if (read.error != 0) {
    Fail(path == kStandardStream ? std::string("standard input") : path, "cannot read", read.error);
  }
  more = read.more;
  return std::move(read.bytes);
}

}  // namespace

std::string ResolveName(ByteView name) {
  if (name == kStandardStream) return std::string(name);
  try {
    return ResolveFileName(name);
  } catch (const RunTimeFailure& failure) {
    throw ToolError(std::string(name) + ": " + std::string(FailureText(failure.number())));
  }
}

ByteString ReadInput(const std::string& path, std::size_t most) {
  bool more = false;
  return ReadBounded(path, most, more);
}

ByteString ReadWholeInput(const std::string& path, std::size_t most) {
  bool more = false;
  ByteString bytes = ReadBounded(path, most, more);
  if (more) {
    Refuse(path == kStandardStream ? std::string("standard input") : path,
           "longer than " + std::to_string(most) + " bytes; not read");
  }
  return bytes;
}

ByteString ReadWholeFile(const std::string& path) {
  return ReadWholeInput(path, std::numeric_limits<std::size_t>::max() - 1);
}

InputFile::InputFile(const std::string& path) : path_(path) {
  if (path == kStandardStream)
    Refuse("-", "the game executable must be a file, not standard input");
  struct stat info {};
  fd_ = OpenRegularInput(path, info);
  size_ = static_cast<std::int64_t>(info.st_size);
}

void InputFile::ReadAt(std::int32_t position, std::span<char> buffer) {
  CheckFilePosition(position);
  CheckTransferEnd(position, buffer.size());
  const ByteString bytes = Read(position, buffer.size());
  std::copy(bytes.begin(), bytes.end(), buffer.begin());
  // The current position moves on by the bytes that exist.
  const std::int64_t present =
      std::clamp<std::int64_t>(size_ - (position - 1), 0, static_cast<std::int64_t>(buffer.size()));
  next_ = position + present;
}

void InputFile::ReadNext(std::span<char> buffer) {
  ReadAt(static_cast<std::int32_t>(next_), buffer);
}

void InputFile::WriteAt(std::int32_t, ByteView) {
  Refuse(path_, "an input is never written");
}

bool InputFile::HasByteAt(std::int32_t position) {
  CheckFilePosition(position);
  return position <= size_;
}

ByteString InputFile::Read(std::int64_t position, std::size_t count) {
  ByteString bytes(count, '\0');
  // Bytes past the end the file had when it was opened stay zero.
  const auto present = static_cast<std::size_t>(
      std::clamp<std::int64_t>(size_ - (position - 1), 0, static_cast<std::int64_t>(count)));
  const TransferResult got =
      ReadAtOffset(fd_.get(), std::span(bytes.data(), present), position - 1);
  if (got.error != 0) Fail(path_, "cannot read", got.error);
  return bytes;
}

void WriteFileAtomically(const std::string& name, ByteView bytes) {
  const OutputTarget target = FindOutputTarget(name);
  if (target.kind == OutputKind::kInPlace || target.kind == OutputKind::kDescriptor) {
    return WriteInPlace(target, bytes);
  }
  TemporaryFile temporary(target.path);
  TakeOverAttributes(temporary.fd(), target);
  WriteAll(temporary.fd(), bytes, target.path);
  Commit(temporary, target);
}

void ReplaceWithPatches(const std::string& name, const InputFile& source,
                        const std::vector<Patch>& patches) {
  const OutputTarget target = FindOutputTarget(name);
  if (target.kind != OutputKind::kRegularFile) Refuse(name, "not a regular file; not replaced");
  TemporaryFile temporary(target.path);
  TakeOverAttributes(temporary.fd(), target);
  CopyKeepingHoles(source.fd(), temporary.fd(), source.size(), target.path);
  for (const Patch& patch : patches) {
    WriteAllAt(temporary.fd(), patch.bytes, static_cast<off_t>(patch.position - 1), target.path);
  }
  Commit(temporary, target);
}

void PatchInPlace(const std::string& path, const Patch& patch) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) Fail(path, "cannot open", errno);
  if (!S_ISREG(info.st_mode))
    Refuse(path, std::string("is ") + KindOf(info.st_mode) + "; not written");
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) Fail(path, "cannot open", errno);
  WriteAllAt(fd.get(), patch.bytes, static_cast<off_t>(patch.position - 1), path);
  if (::fsync(fd.get()) != 0) Fail(path, "cannot write", errno);
  if (const int error = fd.Close(); error != 0) Fail(path, "cannot write", error);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace murvo::tool

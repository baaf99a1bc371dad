#include "tools/file_access.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>
#include <optional>
#include <span>

#include "fileio/failure.hpp"
#include "fileio/file_lock.hpp"
#include "fileio/name_resolution.hpp"
#include "fileio/positioned_io.hpp"
#include "fileio/whole_file.hpp"
#include "tools/tool_error.hpp"

namespace murvo::tool {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error_number) {
  throw ToolError(WithErrno(path + ": " + what, error_number));
}
[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw ToolError(path + ": " + why);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

void WriteAllOrFail(int fd, ByteView bytes, const std::string& path) {
  const TransferResult put = WriteAll(fd, bytes);
  if (put.error != 0) Fail(path, "cannot write", put.error);
}

void WriteAllAt(int fd, ByteView bytes, off_t offset, const std::string& path) {
  const TransferResult put = WriteAtOffset(fd, bytes, offset);
  if (put.error != 0) Fail(path, "cannot write", put.error);
}

// ---- the temporary file that a signal must not leave behind ----

// The name is kept in a fixed buffer: the handler may only make async-signal-safe calls.
char g_temporary_name[NAME_MAX + 1];
int g_temporary_directory = -1;
volatile std::sig_atomic_t g_temporary_set = 0;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryAndEnd(int signal_number) {
  if (g_temporary_set != 0) ::unlinkat(g_temporary_directory, g_temporary_name, 0);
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

// ---- where an output goes ----

enum class OutputKind { kNewFile, kRegularFile, kInPlace, kKernel, kDescriptor };

struct OutputTarget {
  std::string path;  // after the symbolic links, for messages
  OutputKind kind = OutputKind::kNewFile;
  UniqueFd directory;  // the directory that holds it (a kKernel file: where its path starts)
  std::string name;    // its name there
  struct stat existing {};
  int fd = -1;  // kDescriptor
};

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.ends_with('/')) return directory + name;
  return directory + "/" + name;
}

// The names between the slashes; "." says nothing.
std::deque<std::string> ComponentsOf(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(at, slash - at);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    at = slash + 1;
  }
  return parts;
}

UniqueFd OpenDirectory(int at, const char* name, const std::string& shown) {
  UniqueFd directory(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!directory.valid()) Fail(shown, "cannot write", errno);
  return directory;
}

// A link is followed as the kernel's protected-symlinks rule follows one: not in a sticky,
// world-writable directory (/tmp) unless the link belongs to the caller or to the directory's
// owner. A rename would replace the link's target, which the kernel itself never checks.
void CheckLinkMayBeFollowed(int directory, const std::string& link, const struct stat& link_info) {
  struct stat info {};
  if (::fstat(directory, &info) != 0) return;
  const bool sticky_shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  if (sticky_shared && link_info.st_uid != ::geteuid() && link_info.st_uid != info.st_uid) {
    Refuse(link, "a symbolic link of another user in a shared sticky directory; not followed");
  }
}

std::string ReadLinkAt(int directory, const std::string& link, const std::string& shown) {
  std::string linked(PATH_MAX, '\0');
  const ssize_t length = ::readlinkat(directory, link.c_str(), linked.data(), linked.size());
  if (length < 0) Fail(shown, "cannot write", errno);
  linked.resize(static_cast<std::size_t>(length));
  return linked;
}

bool IsKernelFileSystem(int directory) {
  struct statfs info {};
  return ::fstatfs(directory, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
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

// A name that leads into /proc (/proc/self/fd/5, a process's files) is opened from there as
// it stands and written in place: its links are the kernel's own and name no path to rename
// over.
OutputTarget KernelTarget(const std::string& name, UniqueFd directory, const std::string& at,
                          const std::deque<std::string>& parts) {
  OutputTarget target;
  for (const std::string& part : parts) target.name = Joined(target.name, part);
  target.path = Joined(at, target.name);
  target.kind = OutputKind::kKernel;
  if (::fstatat(directory.get(), target.name.c_str(), &target.existing, 0) != 0) {
    Fail(name, "cannot write", errno);
  }
  const mode_t mode = target.existing.st_mode;
  if (!(S_ISREG(mode) || S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))) {
    Refuse(name, std::string("is ") + KindOf(mode) + "; not written");
  }
  target.directory = std::move(directory);
  return target;
}

OutputTarget FindOutputTarget(const std::string& name) {
  constexpr int kMostLinks = 40;  // as the kernel's own limit
  OutputTarget target;
  target.path = name;
  if (auto fd = DescriptorOf(name)) {
    target.kind = OutputKind::kDescriptor;
    target.fd = *fd;
    return target;
  }
  std::deque<std::string> parts = ComponentsOf(name);
  std::string at = name.starts_with('/') ? "/" : "";
  UniqueFd directory = OpenDirectory(AT_FDCWD, at.empty() ? "." : "/", name);
  int links = 0;
  bool last_from_link = false;
  while (!parts.empty()) {
    if (IsKernelFileSystem(directory.get())) {
      return KernelTarget(name, std::move(directory), at, parts);
    }
    const std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    const std::string here = Joined(at, part);
    struct stat info {};
    if (::fstatat(directory.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) Fail(name, "cannot write", errno);
      if (last_from_link) Refuse(name, "a dangling symbolic link (to " + here + "); not replaced");
      target.path = here;
      target.directory = std::move(directory);
      target.name = part;
      return target;
    }
    if (S_ISLNK(info.st_mode)) {
      if (++links > kMostLinks) Fail(name, "cannot write", ELOOP);
      CheckLinkMayBeFollowed(directory.get(), here, info);
      const std::string linked = ReadLinkAt(directory.get(), part, name);
      last_from_link = last_from_link || last;
      const std::deque<std::string> inner = ComponentsOf(linked);
      parts.insert(parts.begin(), inner.begin(), inner.end());
      if (linked.starts_with('/')) {
        at = "/";
        directory = OpenDirectory(AT_FDCWD, "/", name);
      }
      continue;
    }
    if (!last) {
      directory = OpenDirectory(directory.get(), part.c_str(), name);
      at = here;
      continue;
    }
    target.path = here;
    target.existing = info;
    if (S_ISREG(info.st_mode)) {
      target.kind = OutputKind::kRegularFile;
    } else if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
      target.kind = OutputKind::kInPlace;
    } else {
      Refuse(name, std::string("is ") + KindOf(info.st_mode) + "; not written");
    }
    target.directory = std::move(directory);
    target.name = part;
    return target;
  }
  // "/", ".", or a link to one of them.
  Refuse(name, "is a directory; not written");
}

// The file checked opened for writing in place: refused when it is another by the time it
// is opened (a FIFO swapped for a link to a file of the caller's, say).
UniqueFd OpenCheckedInPlace(const OutputTarget& target, int access) {
  // A link is followed only in /proc, whose links are the kernel's.
  const int follow = target.kind == OutputKind::kKernel ? 0 : O_NOFOLLOW;
  UniqueFd fd(::openat(target.directory.get(), target.name.c_str(),
                       access | follow | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (!fd.valid() && errno != ELOOP) Fail(target.path, "cannot open", errno);
  if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !SameInode(opened, target.existing)) {
    Refuse(target.path, "changed between its check and its open; not written");
  }
  return fd;
}

// A temporary file beside the output; removed unless the rename took it, and by the cleanup
// signals while it exists.
class TemporaryFile {
 public:
  TemporaryFile(const OutputTarget& target, mode_t mode) {
    directory_ = UniqueFd(::fcntl(target.directory.get(), F_DUPFD_CLOEXEC, 0));
    if (!directory_.valid()) Fail(target.path, "cannot create a temporary file beside it", errno);
    const CleanupSignalsBlocked blocked;
    for (int tries = 0; !fd_.valid(); ++tries) {
      name_ = TemporaryName(target);
      fd_ = UniqueFd(::openat(directory_.get(), name_.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      if (!fd_.valid() && (errno != EEXIST || tries == 100)) {
        Fail(target.path, "cannot create a temporary file beside it", errno);
      }
    }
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
  ~TemporaryFile() {
    const CleanupSignalsBlocked blocked;
    if (!renamed_) ::unlinkat(directory_.get(), name_.c_str(), 0);
    Forget();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_.get(); }
  UniqueFd& descriptor() { return fd_; }

  void RenameTo(const OutputTarget& target) {
    const CleanupSignalsBlocked blocked;
    if (::renameat(directory_.get(), name_.c_str(), target.directory.get(), target.name.c_str()) !=
        0) {
      Fail(target.path, "cannot replace", errno);
    }
    renamed_ = true;
    Forget();
  }

 private:
  // ".NAME.XXXXXX" beside NAME. Where that would pass the longest name the directory takes,
  // the copy of NAME in it is cut short (never inside a UTF-8 sequence): the output's own
  // name is the user's and stays whole.
  static std::string TemporaryName(const OutputTarget& target) {
    constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kRandomLetters = 6;
    constexpr std::size_t kAdded = 2 + kRandomLetters;  // the two dots
    const long longest = ::fpathconf(target.directory.get(), _PC_NAME_MAX);
    const std::size_t most =
        longest > 0 ? std::min<std::size_t>(static_cast<std::size_t>(longest), NAME_MAX) : NAME_MAX;
    std::string kept = target.name.substr(0, most - kAdded);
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

  void Forget() {
    if (g_temporary_set == 0) return;
    g_temporary_set = 0;
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
      ::sigaction(kCleanupSignals[i], &old_actions_[i], nullptr);
    }
  }

  UniqueFd directory_;
  std::string name_;
  UniqueFd fd_;
  bool renamed_ = false;
  struct sigaction old_actions_[std::size(kCleanupSignals)]{};
};

// ---- what a replaced file keeps ----

// The extended attributes that a copy keeps, as cp -p keeps them: the ACL and the user's own.
// The kernel's and the security modules' own (security.*, trusted.*) belong to the file, not
// to its contents.
bool IsKeptAttribute(std::string_view name) {
  return name == "system.posix_acl_access" || name.starts_with("user.");
}

constexpr std::string_view kAccessAcl = "system.posix_acl_access";

// The names, NUL-separated, or nothing where the file system has no extended attributes.
std::string AttributeNames(const std::string& file, const std::string& shown) {
  for (;;) {
    const ssize_t size = ::llistxattr(file.c_str(), nullptr, 0);
    if (size < 0 && (errno == ENOTSUP || errno == ENOSYS)) return {};
    if (size < 0) {
      Refuse(shown, WithErrno("cannot read its extended attributes", errno) + "; not replaced");
    }
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::llistxattr(file.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return names;
    }
    if (errno != ERANGE) {  // ERANGE: one was added meanwhile
      Refuse(shown, WithErrno("cannot read its extended attributes", errno) + "; not replaced");
    }
  }
}

std::optional<std::string> AttributeValue(const std::string& file, const std::string& name,
                                          const std::string& shown) {
  for (;;) {
    const ssize_t size = ::lgetxattr(file.c_str(), name.c_str(), nullptr, 0);
    if (size < 0 && errno == ENODATA) return std::nullopt;  // removed meanwhile
    std::string value(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    const ssize_t got =
        size < 0 ? -1 : ::lgetxattr(file.c_str(), name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return value;
    }
    if (errno != ERANGE) {
      Refuse(shown,
             WithErrno("cannot read its extended attribute " + name, errno) + "; not replaced");
    }
  }
}

// Gives the copy the old file's ACL and user attributes, and no ACL when the old file had
// none (a default ACL of the directory gave the copy one). The permission bits are set after
// this: with an ACL they are its owner, mask and other entries, so the owning group's own
// entry stays what it was.
void KeepExtendedAttributes(int to, const OutputTarget& target) {
  // Through the directory already reached, as every step after the path was followed.
  std::string file = "/proc/self/fd/" + std::to_string(target.directory.get()) + "/" + target.name;
  struct stat reached {};
  if (::lstat(file.c_str(), &reached) != 0 || !SameInode(reached, target.existing)) {
    file = target.path;  // no /proc here
  }
  const std::string names = AttributeNames(file, target.path);
  bool has_acl = false;
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (!IsKeptAttribute(name)) continue;
    const std::optional<std::string> value = AttributeValue(file, name, target.path);
    if (!value) continue;
    has_acl = has_acl || name == kAccessAcl;
    if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
      Refuse(target.path,
             WithErrno("cannot keep its extended attribute " + name, errno) + "; not replaced");
    }
  }
  if (!has_acl) ::fremovexattr(to, std::string(kAccessAcl).c_str());
}

// The old file's owner, group, permissions and extended attributes for the file that
// replaces it. Where the owner cannot be given (not root), the group still is when the
// caller belongs to it; a set-user-ID or set-group-ID bit is not carried over to a file of
// another owner or group.
void TakeOverAttributes(int fd, const OutputTarget& target) {
  if (target.kind != OutputKind::kRegularFile) return;  // a new file: made with 0666 less the umask
  const struct stat& old = target.existing;
  mode_t mode = old.st_mode & 07777;
  struct stat own {};
  if (::fstat(fd, &own) != 0) Fail(target.path, "cannot write", errno);
  if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_ISUID);
    if (own.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      mode &= ~static_cast<mode_t>(S_ISGID);
    }
  }
  KeepExtendedAttributes(fd, target);
  if (::fchmod(fd, mode) != 0) Fail(target.path, "cannot set permissions", errno);
}

void Commit(TemporaryFile& temporary, const OutputTarget& target) {
  if (::fsync(temporary.fd()) != 0) Fail(target.path, "cannot write", errno);
  if (const int error = temporary.descriptor().Close(); error != 0) {
    Fail(target.path, "cannot write", error);
  }
  temporary.RenameTo(target);
  // The rename itself is on the disk only once the directory is.
  const UniqueFd directory(
      ::openat(target.directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
}

void WriteInPlace(const OutputTarget& target, ByteView bytes) {
  if (target.kind == OutputKind::kDescriptor) return WriteAllOrFail(target.fd, bytes, target.path);
  UniqueFd fd = OpenCheckedInPlace(target, O_WRONLY);
  // A regular file reached through /proc is written whole, as a shell's > would write it;
  // emptied only once it is known to be the file checked.
  if (S_ISREG(target.existing.st_mode) && ::ftruncate(fd.get(), 0) != 0) {
    Fail(target.path, "cannot write", errno);
  }
  WriteAllOrFail(fd.get(), bytes, target.path);
  if (const int error = fd.Close(); error != 0) Fail(target.path, "cannot write", error);
}

// ---- a game file to change ----

// The regular file `name` opened with `access` after its name was followed as an output's,
// locked for writing, and still named so once the lock is held: a writer that held the lock
// may have replaced the file meanwhile, and the old one is nobody's any more.
UniqueFd OpenToChange(const std::string& name, int access, const std::function<void()>& on_wait,
                      struct stat& opened) {
  constexpr int kMostTries = 8;
  for (int tries = 1;; ++tries) {
    const OutputTarget target = FindOutputTarget(name);
    if (target.kind == OutputKind::kNewFile) Fail(name, "cannot open", ENOENT);
    if (target.kind != OutputKind::kRegularFile) {
      Refuse(name, "not a regular file; not changed");
    }
    UniqueFd fd(::openat(target.directory.get(), target.name.c_str(),
                         access | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid() && errno != ELOOP) Fail(name, "cannot write", errno);
    if (fd.valid() && ::fstat(fd.get(), &opened) != 0) Fail(name, "cannot read", errno);
    if (fd.valid() && SameInode(opened, target.existing)) {
      int error = LockForWriting(fd.get(), LockOwner::kOpenFile, LockWait::kDoNotWait);
      if (IsHeldByAnother(error)) {
        if (on_wait) on_wait();
        error = LockForWriting(fd.get(), LockOwner::kOpenFile, LockWait::kWait);
      }
      // Without locks, the check before the replace is what remains.
      if (error != 0 && !LocksAreUnsupported(error)) Fail(name, "cannot lock", error);
      const OutputTarget now = FindOutputTarget(name);
      if (now.kind == OutputKind::kRegularFile && SameInode(now.existing, opened)) {
        // What the file holds once the lock is ours.
        if (::fstat(fd.get(), &opened) != 0) Fail(name, "cannot read", errno);
        return fd;
      }
    }
    if (tries == kMostTries)
      Refuse(name, "replaced again and again while it was opened; not changed");
  }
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

InputFile::InputFile(const std::string& path, Purpose purpose, const std::function<void()>& on_wait)
    : path_(path) {
  if (path == kStandardStream)
    Refuse("-", "the game executable must be a file, not standard input");
  if (purpose == Purpose::kChange) {
    // Read and written in place, as the editor opens it: a file that the editor could not
    // change is not replaced either.
    fd_ = OpenToChange(path, O_RDWR, on_wait, opened_);
  } else {
    fd_ = OpenRegularInput(path, opened_);
  }
  size_ = static_cast<std::int64_t>(opened_.st_size);
}

bool InputFile::IsUnchanged(const struct stat& now) const {
  struct stat current {};
  if (::fstat(fd_.get(), &current) != 0) return false;
  return SameInode(now, opened_) && current.st_size == opened_.st_size &&
         current.st_mtim.tv_sec == opened_.st_mtim.tv_sec &&
         current.st_mtim.tv_nsec == opened_.st_mtim.tv_nsec;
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
  if (target.kind != OutputKind::kNewFile && target.kind != OutputKind::kRegularFile) {
    return WriteInPlace(target, bytes);
  }
  // A replacement is the caller's alone until it has the old file's attributes.
  TemporaryFile temporary(target, target.kind == OutputKind::kNewFile ? 0666 : 0600);
  WriteAllOrFail(temporary.fd(), bytes, target.path);
  TakeOverAttributes(temporary.fd(), target);
  Commit(temporary, target);
}

void ReplaceWithPatches(const std::string& name, const InputFile& source,
                        const std::vector<Patch>& patches) {
  const OutputTarget target = FindOutputTarget(name);
  if (target.kind != OutputKind::kRegularFile) Refuse(name, "not a regular file; not replaced");
  // The replace would undo whatever another writer that takes no lock did since the read.
  if (!source.IsUnchanged(target.existing)) {
    Refuse(name, "changed since it was read; not replaced");
  }
  TemporaryFile temporary(target, 0600);
  CopyKeepingHoles(source.fd(), temporary.fd(), source.size(), target.path);
  for (const Patch& patch : patches) {
    WriteAllAt(temporary.fd(), patch.bytes, static_cast<off_t>(patch.position - 1), target.path);
  }
  TakeOverAttributes(temporary.fd(), target);
  Commit(temporary, target);
}

void PatchInPlace(const std::string& path, const Patch& patch,
                  const std::function<void()>& on_wait) {
  struct stat opened {};
  UniqueFd fd = OpenToChange(path, O_WRONLY, on_wait, opened);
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

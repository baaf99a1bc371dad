#include "tools/files/output_target_posix.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <deque>
#include <optional>

#include "tools/files/descriptor_io_posix.hpp"

namespace murvo::tool {

namespace {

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

}  // namespace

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
        // Not `at = "/"`: GCC 12 warns of an overlapping copy there that cannot happen.
        at.assign(1, '/');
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

}  // namespace murvo::tool

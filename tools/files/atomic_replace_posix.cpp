#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "tools/files/descriptor_io_posix.hpp"
#include "tools/files/file_access.hpp"
#include "tools/files/output_target_posix.hpp"
#include "tools/files/sparse_copy_posix.hpp"
#include "tools/files/temporary_file_posix.hpp"

namespace murvo::tool {

namespace {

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

}  // namespace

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

}  // namespace murvo::tool

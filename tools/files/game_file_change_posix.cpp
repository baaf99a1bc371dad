#include "tools/files/game_file_change_posix.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/file_lock.hpp"
#include "tools/files/descriptor_io_posix.hpp"
#include "tools/files/file_access.hpp"
#include "tools/files/output_target_posix.hpp"

namespace murvo::tool {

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

void PatchInPlace(const std::string& path, const Patch& patch, const std::function<void()>& on_wait,
                  const std::function<void()>& before_write) {
  struct stat opened {};
  UniqueFd fd = OpenToChange(path, O_WRONLY, on_wait, opened);
  if (before_write) before_write();
  WriteAllAt(fd.get(), patch.bytes, static_cast<off_t>(patch.position - 1), path);
  if (::fsync(fd.get()) != 0) Fail(path, "cannot write", errno);
  if (const int error = fd.Close(); error != 0) Fail(path, "cannot write", error);
}

}  // namespace murvo::tool

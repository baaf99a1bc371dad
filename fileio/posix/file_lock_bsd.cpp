// macOS and the BSDs have no open file description locks (F_OFD_SETLK). The tool's lock is
// flock(2) there, which belongs to the open file as well; the editor's is the record lock.
// Both are the file's one advisory lock underneath on these systems, so the editor and the
// tool still exclude each other. (Built for macOS; not tested here.)
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "fileio/file_lock.hpp"

namespace murvo {

int LockForWriting(int fd, LockOwner owner, LockWait wait) {
  if (owner == LockOwner::kOpenFile) {
    const int operation = LOCK_EX | (wait == LockWait::kWait ? 0 : LOCK_NB);
    while (::flock(fd, operation) != 0) {
      if (errno != EINTR) return errno == EWOULDBLOCK ? EAGAIN : errno;
    }
    return 0;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // from the start to the end, however the file grows
  const int command = wait == LockWait::kWait ? F_SETLKW : F_SETLK;
  while (::fcntl(fd, command, &lock) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace murvo

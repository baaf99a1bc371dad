#include "fileio/file_lock.hpp"

#include <fcntl.h>

#include <cerrno>

namespace murvo {

int LockForWriting(int fd, LockOwner owner, LockWait wait) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // from the start to the end, however the file grows
  int command = 0;
  if (owner == LockOwner::kProcess) {
    command = wait == LockWait::kWait ? F_SETLKW : F_SETLK;
  } else {
    command = wait == LockWait::kWait ? F_OFD_SETLKW : F_OFD_SETLK;
  }
  while (::fcntl(fd, command, &lock) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool IsHeldByAnother(int error_number) {
  return error_number == EAGAIN || error_number == EACCES;
}

bool LocksAreUnsupported(int error_number) {
  return error_number == ENOLCK || error_number == EINVAL || error_number == EOPNOTSUPP;
}

}  // namespace murvo

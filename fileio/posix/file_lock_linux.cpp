#include <fcntl.h>

#include <cerrno>

#include "fileio/file_lock.hpp"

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

}  // namespace murvo

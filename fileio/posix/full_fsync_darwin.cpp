#include <fcntl.h>
#include <unistd.h>

#include "fileio/posix/full_fsync.hpp"

namespace murvo {

// macOS's fsync ends at the drive's cache, which a power cut empties; F_FULLFSYNC asks the
// drive to write it out. A file system that cannot (a network share) still gets the fsync.
int FullFsync(int fd) {
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
  return ::fsync(fd);
}

}  // namespace murvo

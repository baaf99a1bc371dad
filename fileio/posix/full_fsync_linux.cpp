#include <unistd.h>

#include "fileio/posix/full_fsync.hpp"

namespace murvo {

// Linux's fsync waits for the drive to have written its cache.
int FullFsync(int fd) {
  return ::fsync(fd);
}

}  // namespace murvo

#include "fileio/file_lock.hpp"

#include <cerrno>

namespace murvo {

// Windows' own locks (LockFileEx) are mandatory: a locked range refuses the reads and writes
// of every other handle, the editor's second channel on the same file among them. So no lock
// is taken, and the file is written as on a file system without locks; what another program
// holds without sharing is refused when it is opened instead.
int LockForWriting(int, LockOwner, LockWait) {
  return EOPNOTSUPP;
}

}  // namespace murvo

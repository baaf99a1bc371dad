#pragma once
// Opening a resolved path the way the program's channels need: created empty when missing,
// then the widest access that the platform grants.
#include <string>

#include "fileio/failure.hpp"
#include "fileio/unique_fd.hpp"

namespace murvo {

enum class FileAccess { kReadWrite, kWriteOnly, kReadOnly };

struct OpenedFile {
  UniqueFd fd;
  FileAccess access = FileAccess::kReadWrite;
  // The failure that a write on a read-only file earns: 70 when the read-write open was
  // refused because the file system is read-only (a write-protected disk), 75 otherwise.
  int write_refusal = 0;
};

// Ends the program with the mapped failure when no access at all is granted. A file opened
// for writing is locked as every writer of a game file locks it (fileio/file_lock.hpp) until
// it is closed, and is the file that its name names once the lock is held.
OpenedFile OpenForByteAccess(const std::string& path, SourcePlace where = SourcePlace::current());

}  // namespace murvo

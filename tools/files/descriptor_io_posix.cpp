/*
 * Words a file's type for messages and turns failed whole writes into a ToolError naming the path.
 */
#include "tools/files/descriptor_io_posix.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fileio/positioned_io.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  // A regular file ends here too, so ask only after S_ISREG has failed.
  return "not a regular file";
}

void WriteAllOrFail(int fd, ByteView bytes, const std::string& path) {
  const TransferResult put = WriteAll(fd, bytes);
  if (put.error != 0) Fail(path, "cannot write", put.error);
}

// Offsets count from 0: ReplaceWithPatches passes position 1 as offset 0.
void WriteAllAt(int fd, ByteView bytes, off_t offset, const std::string& path) {
  const TransferResult put = WriteAtOffset(fd, bytes, offset);
  if (put.error != 0) Fail(path, "cannot write", put.error);
}

}  // namespace murvo::tool

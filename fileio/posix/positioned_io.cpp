#include "fileio/positioned_io.hpp"

#include <unistd.h>

#include <cerrno>

namespace murvo {

TransferResult ReadAtOffset(int fd, std::span<char> buffer, std::int64_t offset) {
  TransferResult result;
  while (result.done < buffer.size()) {
    const ssize_t got = ::pread(fd, buffer.data() + result.done, buffer.size() - result.done,
                                static_cast<off_t>(offset + result.done));
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      break;
    }
    if (got == 0) break;
    result.done += static_cast<std::size_t>(got);
  }
  return result;
}

TransferResult WriteAtOffset(int fd, ByteView bytes, std::int64_t offset) {
  TransferResult result;
  while (result.done < bytes.size()) {
    const ssize_t put = ::pwrite(fd, bytes.data() + result.done, bytes.size() - result.done,
                                 static_cast<off_t>(offset + result.done));
    if (put < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      break;
    }
    if (put == 0) {
      result.error = ENOSPC;
      break;
    }
    result.done += static_cast<std::size_t>(put);
  }
  return result;
}

}  // namespace murvo

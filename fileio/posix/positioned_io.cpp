/*
 * Moves whole buffers over system calls that may transfer less than asked, repeating them until
 * every byte is done, the input ends or an error stops them. Both writers pass their own call to
 * WriteEvery, which holds the one retry loop. A result carries the count along with the errno, so
 * a failure still tells how far the transfer got.
 */
#include "fileio/positioned_io.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace murvo {

namespace {

// How long a write waits for a non-blocking output to take more before it tries again.
constexpr int kOutputWaitMs = 100;

// Calls `put(bytes left, bytes done)`, a write of either kind, until every byte is taken.
template <typename Put>
TransferResult WriteEvery(int fd, ByteView bytes, Put put) {
  TransferResult result;
  while (result.done < bytes.size()) {
    // If 4 of 10 bytes are taken, the next call gets the last 6 and a done of 4, which pwrite adds
    // to its offset.
    const ssize_t taken = put(bytes.substr(result.done), result.done);
    if (taken < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // The poll's result is not needed: ready, timed out or failed, the write is tried again,
        // without a limit on the tries.
        pollfd output{fd, POLLOUT, 0};
        ::poll(&output, 1, kOutputWaitMs);
        continue;
      }
      result.error = errno;
      break;
    }
    // Without this, an output that takes nothing and reports no error would loop forever.
    if (taken == 0) {
      result.error = ENOSPC;
      break;
    }
    result.done += static_cast<std::size_t>(taken);
  }
  return result;
}

}  // namespace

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
    // End of file: done stays below the buffer's size and error stays 0.
    if (got == 0) break;
    result.done += static_cast<std::size_t>(got);
  }
  return result;
}

TransferResult WriteAtOffset(int fd, ByteView bytes, std::int64_t offset) {
  return WriteEvery(fd, bytes, [fd, offset](ByteView left, std::size_t done) {
    return ::pwrite(fd, left.data(), left.size(), static_cast<off_t>(offset + done));
  });
}

TransferResult WriteAll(int fd, ByteView bytes) {
  return WriteEvery(fd, bytes, [fd](ByteView left, std::size_t) {
    return ::write(fd, left.data(), left.size());
  });
}

}  // namespace murvo

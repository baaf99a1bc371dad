#include "fileio/unique_fd.hpp"

#include <unistd.h>

#include <cerrno>

namespace murvo {

int UniqueFd::Close() noexcept {
  if (fd_ < 0) return 0;
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) == 0) return 0;
  // EINTR still releases the descriptor on Linux; retrying could close someone else's.
  return errno == EINTR ? 0 : errno;
}

}  // namespace murvo

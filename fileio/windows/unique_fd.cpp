#include "fileio/unique_fd.hpp"

#include <io.h>

#include <cerrno>

namespace murvo {

// The C runtime's descriptor owns the Windows handle under it: closing the one closes both.
int UniqueFd::Close() noexcept {
  if (fd_ < 0) return 0;
  const int fd = std::exchange(fd_, -1);
  return ::_close(fd) == 0 ? 0 : errno;
}

}  // namespace murvo

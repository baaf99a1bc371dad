// Whether a file is locked for writing, as the tests ask it on Linux.
#include <fcntl.h>

#include <filesystem>
#include <stdexcept>

#include "fileio/test_files.hpp"
#include "fileio/unique_fd.hpp"

namespace murvo::testing {

bool IsLockedForWriting(const std::filesystem::path& path) {
  // An open file description's own probe: it meets every other lock, the process's own too.
  const UniqueFd probe(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (!probe.valid()) throw std::runtime_error("cannot open " + path.string());
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(probe.get(), F_OFD_GETLK, &lock) != 0) {
    throw std::runtime_error("cannot probe the locks of " + path.string());
  }
  return lock.l_type != F_UNLCK;
}

}  // namespace murvo::testing

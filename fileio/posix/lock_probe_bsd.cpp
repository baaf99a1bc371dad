// Whether a file is locked for writing, as the tests ask it on macOS and the BSDs, where a
// probe of its own open file asks flock(2), the lock's one kind underneath. (Built for
// macOS; not tested here.)
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "fileio/test_files.hpp"
#include "fileio/unique_fd.hpp"

namespace murvo::testing {

bool IsLockedForWriting(const std::filesystem::path& path) {
  const UniqueFd probe(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!probe.valid()) throw std::runtime_error("cannot open " + path.string());
  if (::flock(probe.get(), LOCK_EX | LOCK_NB) == 0) {
    ::flock(probe.get(), LOCK_UN);
    return false;
  }
  if (errno == EWOULDBLOCK) return true;
  throw std::runtime_error("cannot probe the locks of " + path.string());
}

}  // namespace murvo::testing

// The test support on Windows: scratch directories, the C runtime's descriptors counted; no
// forked child.
#include <io.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include "fileio/test_files.hpp"
#include "fileio/test_platform.hpp"

namespace murvo::testing {

namespace {
// The C runtime's table holds at most this many descriptors by default.
constexpr int kMostDescriptors = 2048;
}  // namespace

std::filesystem::path MakeUniqueDirectory(const std::filesystem::path& base) {
  // The process and a counter make the name unique among the tests; another process that
  // took it makes the next try.
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path path =
        base /
        ("murvo-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++serial));
    std::error_code error;
    if (std::filesystem::create_directory(path, error)) return path;
  }
  throw std::runtime_error("no scratch directory could be made");
}

// No advisory locks are taken on Windows (fileio/windows/file_lock.cpp).
bool WritersAreLocked() {
  return false;
}

bool IsLockedForWriting(const std::filesystem::path&) {
  return false;
}

// Windows has no user above file permissions as root is.
bool RunsAsRoot() {
  return false;
}

int CountOpenDescriptors() {
  int count = 0;
  for (int fd = 0; fd < kMostDescriptors; ++fd) {
    if (::_get_osfhandle(fd) != -1) ++count;
  }
  return count;
}

}  // namespace murvo::testing

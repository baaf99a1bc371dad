/*
 * Reads from a descriptor's current position until the input ends, a read fails or the limit is
 * passed, keeping what was read before an error.
 */
#include "fileio/whole_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace murvo {

// `most` must be below the largest size_t, or most + 1 wraps to 0.
DescriptorRead ReadUpTo(int descriptor, std::size_t most) {
  DescriptorRead result;
  struct stat info {};
  if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
    // Only saves reallocations; the loop does not rely on the size.
    result.bytes.reserve(std::min<std::size_t>(most, static_cast<std::size_t>(info.st_size)));
  }
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    // One byte more than asked tells whether the input goes on.
    const std::size_t want = std::min(buffer.size(), most + 1 - result.bytes.size());
    const ssize_t got = ::read(descriptor, buffer.data(), want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = errno;
      return result;
    }
    if (got == 0) break;
    result.bytes.append(buffer.data(), static_cast<std::size_t>(got));
    // With a most of 10, an 11th byte is dropped here but has already left the input.
    if (result.bytes.size() > most) {
      result.bytes.resize(most);
      result.more = true;
      break;
    }
  }
  return result;
}

}  // namespace murvo

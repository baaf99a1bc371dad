#include "fileio/whole_file.hpp"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace murvo {

// The descriptor is in binary mode (every open of the program's asks for it; the standard
// input is switched at start), so a byte 1A does not end it and CR LF stays two bytes.
DescriptorRead ReadUpTo(int descriptor, std::size_t most) {
  DescriptorRead result;
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const std::size_t want = std::min(buffer.size(), most + 1 - result.bytes.size());
    const int got = ::_read(descriptor, buffer.data(), static_cast<unsigned>(want));
    if (got < 0) {
      result.error = errno;
      return result;
    }
    if (got == 0) break;
    result.bytes.append(buffer.data(), static_cast<std::size_t>(got));
    if (result.bytes.size() > most) {
      result.bytes.resize(most);
      result.more = true;
      break;
    }
  }
  return result;
}

}  // namespace murvo

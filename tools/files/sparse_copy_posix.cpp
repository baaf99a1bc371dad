/*
 * Copies a file between two descriptors by asking the kernel for each run of data and writing just
 * those runs, so the ranges it skips must already read as zeros in `to`.
 */
#include "tools/files/sparse_copy_posix.hpp"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <vector>

#include "fileio/byte_string.hpp"
#include "fileio/positioned_io.hpp"
#include "tools/files/descriptor_io_posix.hpp"

namespace murvo::tool {

void CopyKeepingHoles(int from, int to, std::int64_t size, const std::string& path) {
  std::vector<char> buffer(1 << 16);
  off_t at = 0;
  while (at < size) {
    off_t data = ::lseek(from, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole up to the end
    if (data < 0) data = at;                // no hole support: copy everything
    off_t hole = ::lseek(from, data, SEEK_HOLE);
    // Where the end of the run cannot be told, it is taken to reach `size`.
    if (hole < 0) hole = static_cast<off_t>(size);
    for (off_t offset = data; offset < hole;) {
      const auto want = static_cast<std::size_t>(
          std::min<off_t>(hole - offset, static_cast<off_t>(buffer.size())));
      const TransferResult got = ReadAtOffset(from, std::span(buffer.data(), want), offset);
      if (got.error != 0) Fail(path, "cannot read", got.error);
      // The source ended before the run did, as when it shrank meanwhile.
      if (got.done == 0) break;
      WriteAllAt(to, ByteView(buffer.data(), got.done), offset, path);
      offset += static_cast<off_t>(got.done);
    }
    at = hole;
  }
  // A hole at the end is not written, so the length is set here; this also cuts off anything
  // copied past `size` from a source that grew.
  if (::ftruncate(to, static_cast<off_t>(size)) != 0) Fail(path, "cannot write", errno);
}

}  // namespace murvo::tool

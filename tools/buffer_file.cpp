/*
 * Serves positioned and sequential access from `bytes_`: ReadAt and WriteAt set `next_`, and
 * ReadNext carries on from there.
 */
#include "tools/buffer_file.hpp"

#include <algorithm>

namespace murvo::tool {

void BufferFile::ReadAt(std::int32_t position, std::span<char> buffer) {
  next_ = position > 0 ? static_cast<std::size_t>(position - 1) : 0;
  ReadNext(buffer);
}

void BufferFile::ReadNext(std::span<char> buffer) {
  // Zeroing first covers a short read: 4 bytes asked with 1 left give that byte and three zeros.
  std::fill(buffer.begin(), buffer.end(), '\0');
  // ReadAt may set `next_` beyond the end, where the subtraction below would wrap round.
  if (next_ >= bytes_.size()) return;
  const std::size_t count = std::min(buffer.size(), bytes_.size() - next_);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(next_), count, buffer.begin());
  next_ += count;
}

void BufferFile::WriteAt(std::int32_t position, ByteView bytes) {
  const auto at = static_cast<std::size_t>(position - 1);
  if (bytes_.size() < at + bytes.size()) bytes_.resize(at + bytes.size(), '\0');
  bytes_.replace(at, bytes.size(), bytes);
  next_ = at + bytes.size();
}

bool BufferFile::HasByteAt(std::int32_t position) {
  return position > 0 && static_cast<std::size_t>(position) <= bytes_.size();
}

}  // namespace murvo::tool

/*
 * Serves reads and writes from a byte string, turning 1-based positions into 0-based indexes.
 * Positioned and sequential calls share one position, which a write moves too. Limits are checked
 * before the bytes are touched.
 */
#include "fileio/memory_file.hpp"

#include <algorithm>

#include "fileio/failure.hpp"

namespace murvo {

void MemoryFile::Read(std::span<char> buffer) {
  if (buffer.empty()) return;
  CheckTransferEnd(position_, buffer.size());
  const auto start = static_cast<std::size_t>(position_ - 1);
  std::size_t got = 0;
  for (; got < buffer.size() && start + got < bytes_.size(); ++got) {
    buffer[got] = bytes_[start + got];
  }
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), '\0');
  // Moves by the bytes found, not by those asked for: reading 4 at position 4 of a 5-byte file
  // ends at 6.
  position_ += static_cast<std::int64_t>(got);
}

void MemoryFile::ReadAt(std::int32_t position, std::span<char> buffer) {
  CheckFilePosition(position);
  // An empty transfer has its position checked but does not move the file's position.
  if (buffer.empty()) return;
  position_ = position;
  Read(buffer);
}

void MemoryFile::ReadNext(std::span<char> buffer) {
  Read(buffer);
}

void MemoryFile::WriteAt(std::int32_t position, ByteView bytes) {
  CheckFilePosition(position);
  if (bytes.empty()) return;
  CheckTransferEnd(position, bytes.size());
  const auto start = static_cast<std::size_t>(position - 1);
  // Zero-fills a gap, and must precede replace, which throws when start lies beyond the end.
  if (bytes_.size() < start + bytes.size()) bytes_.resize(start + bytes.size(), '\0');
  bytes_.replace(start, bytes.size(), bytes);
  position_ = position + static_cast<std::int64_t>(bytes.size());
}

bool MemoryFile::HasByteAt(std::int32_t position) {
  CheckFilePosition(position);
  return static_cast<std::size_t>(position) <= bytes_.size();
}

}  // namespace murvo

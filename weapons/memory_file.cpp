/*
 * Serves reads and writes from a byte string through a 1-based position, so tests need no file on
 * disk. Both read calls share one copying step that starts at the current position; a positioned
 * read sets that position first, and a non-empty write leaves it just behind the bytes written.
 */
#include "weapons/memory_file.hpp"

#include <algorithm>

#include "fileio/failure.hpp"

namespace murvo::testing {

void MemoryFile::Read(std::span<char> buffer) {
  if (buffer.empty()) return;
  // The whole request counts, including a part past the end that is merely zero-filled.
  furthest_read_ = std::max(furthest_read_, position_ + std::int64_t(buffer.size()) - 1);
  const auto start = static_cast<std::size_t>(position_ - 1);
  std::size_t got = 0;
  for (; got < buffer.size() && start + got < bytes_.size(); ++got) {
    buffer[got] = bytes_[start + got];
  }
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), '\0');
  // Only stored bytes move the position: 4 asked for with 3 left moves it by 3.
  position_ += static_cast<std::int64_t>(got);
}

void MemoryFile::ReadAt(std::int32_t position, std::span<char> buffer) {
  if (position < 1) StopWithError(failure::kBadRecordNumber);
  ++positioned_reads_;
  if (buffer.empty()) return;
  position_ = position;
  Read(buffer);
}

void MemoryFile::ReadNext(std::span<char> buffer) {
  ++sequential_reads_;
  Read(buffer);
}

void MemoryFile::WriteAt(std::int32_t position, ByteView bytes) {
  if (position < 1) StopWithError(failure::kBadRecordNumber);
  // Noted before the empty check, so an empty write is listed though it neither grows the file nor
  // moves the position.
  writes_.push_back(position);
  if (bytes.empty()) return;
  const auto start = static_cast<std::size_t>(position - 1);
  if (bytes_.size() < start + bytes.size()) bytes_.resize(start + bytes.size(), '\0');
  bytes_.replace(start, bytes.size(), bytes);
  position_ = position + std::int64_t(bytes.size());
}

bool MemoryFile::HasByteAt(std::int32_t position) {
  return position >= 1 && static_cast<std::size_t>(position) <= bytes_.size();
}

}  // namespace murvo::testing

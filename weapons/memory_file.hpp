#pragma once
// A file held in memory that follows the channel rules for positions, zero-filled reads and
// growth on writes, and counts what was asked of it.
#include <vector>

#include "weapons/binary_file.hpp"

namespace murvo::testing {

class MemoryFile final : public BinaryFile {
 public:
  explicit MemoryFile(ByteString bytes = {}) : bytes_(std::move(bytes)) {}

  void ReadAt(std::int32_t position, std::span<char> buffer) override;
  void ReadNext(std::span<char> buffer) override;
  void WriteAt(std::int32_t position, ByteView bytes) override;
  bool HasByteAt(std::int32_t position) override;

  const ByteString& bytes() const { return bytes_; }
  std::int64_t position() const { return position_; }
  int positioned_reads() const { return positioned_reads_; }
  int sequential_reads() const { return sequential_reads_; }
  // The 1-based position of every write, in order.
  const std::vector<std::int32_t>& writes() const { return writes_; }
  // The highest position any read touched (0 when nothing was read).
  std::int64_t furthest_read() const { return furthest_read_; }

 private:
  void Read(std::span<char> buffer);

  ByteString bytes_;
  std::int64_t position_ = 1;
  int positioned_reads_ = 0;
  int sequential_reads_ = 0;
  std::vector<std::int32_t> writes_;
  std::int64_t furthest_read_ = 0;
};

}  // namespace murvo::testing

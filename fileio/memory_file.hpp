#pragma once
// A whole file held in memory, read and patched with the editor's own loaders under the same
// rules as a file on a channel (see BinaryFile).
#include <cstdint>

#include "fileio/binary_file.hpp"
#include "fileio/byte_string.hpp"

namespace murvo {

class MemoryFile final : public BinaryFile {
 public:
  explicit MemoryFile(ByteString bytes = {}) : bytes_(std::move(bytes)) {}

  void ReadAt(std::int32_t position, std::span<char> buffer) override;
  void ReadNext(std::span<char> buffer) override;
  void WriteAt(std::int32_t position, ByteView bytes) override;
  bool HasByteAt(std::int32_t position) override;

  const ByteString& bytes() const { return bytes_; }
  // The 1-based position of the next sequential read.
  std::int64_t position() const { return position_; }

 private:
  void Read(std::span<char> buffer);

  ByteString bytes_;
  std::int64_t position_ = 1;
};

}  // namespace murvo

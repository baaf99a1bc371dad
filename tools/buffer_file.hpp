#pragma once
// A whole file held in memory, read and patched with the editor's own loaders: positions are
// 1-based, bytes past the end read as zero, and a write past the end makes the file longer.
#include "fileio/byte_string.hpp"
#include "weapons/binary_file.hpp"

namespace murvo::tool {

class BufferFile final : public BinaryFile {
 public:
  explicit BufferFile(ByteString bytes) : bytes_(std::move(bytes)) {}

  void ReadAt(std::int32_t position, std::span<char> buffer) override;
  void ReadNext(std::span<char> buffer) override;
  void WriteAt(std::int32_t position, ByteView bytes) override;
  bool HasByteAt(std::int32_t position) override;

  const ByteString& bytes() const { return bytes_; }

 private:
  ByteString bytes_;
  std::size_t next_ = 0;  // 0-based offset of the next sequential read
};

}  // namespace murvo::tool

#pragma once
// The few operations the weapons editor needs of one open file. The loaders and the apply
// step are written against this, so they can be driven from memory and their reads counted.
#include <cstdint>
#include <span>

#include "fileio/byte_string.hpp"

namespace murvo {

class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  // Fills the whole buffer from the 1-based position; bytes past the end read as zero.
  virtual void ReadAt(std::int32_t position, std::span<char> buffer) = 0;
  // The same at the current position, which then moves on by the bytes actually read.
  virtual void ReadNext(std::span<char> buffer) = 0;
  virtual void WriteAt(std::int32_t position, ByteView bytes) = 0;
  // Whether the file is long enough to have a byte at the position.
  virtual bool HasByteAt(std::int32_t position) = 0;
};

}  // namespace murvo

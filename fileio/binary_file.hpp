#pragma once
// The few operations the weapons editor and the tool need of one open file. The loaders and
// the apply step are written against this, so they run on a channel or on bytes in memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fileio/byte_string.hpp"
#include "fileio/file_positions.hpp"

namespace murvo {

class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  // Positions are 1-based, as on a channel: a position of 0 or less, or a transfer that would
  // end beyond position 2147483647, stops with failure 63 ("Bad record number"); see
  // CheckFilePosition and CheckTransferEnd.

  // Fills the whole buffer from the position; bytes past the end read as zero.
  virtual void ReadAt(std::int32_t position, std::span<char> buffer) = 0;
  // The same at the current position, which then moves on by the bytes actually read.
  virtual void ReadNext(std::span<char> buffer) = 0;
  // Writes from the position, making the file longer when the bytes reach past its end.
  virtual void WriteAt(std::int32_t position, ByteView bytes) = 0;
  // Whether the file is long enough to have a byte at the position.
  virtual bool HasByteAt(std::int32_t position) = 0;
};

}  // namespace murvo

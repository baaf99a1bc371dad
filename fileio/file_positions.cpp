/*
 * Stops the program when a position or the end of a transfer is out of range.
 */
#include "fileio/file_positions.hpp"

namespace murvo {

void CheckFilePosition(std::int64_t position, SourcePlace where) {
  if (position < 1) StopWithError(failure::kBadRecordNumber, where);
}

void CheckTransferEnd(std::int64_t position, std::size_t count, SourcePlace where) {
  // Four bytes from 2147483644 end at 2147483647 and pass; an empty transfer has no last byte to
  // check.
  if (count > 0 && position + static_cast<std::int64_t>(count) - 1 > kLastFilePosition) {
    StopWithError(failure::kBadRecordNumber, where);
  }
}

}  // namespace murvo

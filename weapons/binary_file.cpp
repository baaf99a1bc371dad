#include "weapons/binary_file.hpp"

#include "fileio/failure.hpp"

namespace murvo {

void CheckFilePosition(std::int32_t position) {
  if (position < 1) StopWithError(failure::kBadRecordNumber);
}

// As on a channel: nothing may end beyond the last file position.
void CheckTransferEnd(std::int64_t position, std::size_t count) {
  if (count > 0 && position + static_cast<std::int64_t>(count) - 1 > kLastFilePosition) {
    StopWithError(failure::kBadRecordNumber);
  }
}

}  // namespace murvo

#pragma once
// The positions that a file's bytes may have, for channels and for every other file the
// editor and the tool read as the editor does: 1-based, never below 1, and nothing may end
// beyond the last position a signed 32-bit offset reaches.
#include <cstddef>
#include <cstdint>

#include "fileio/failure.hpp"

namespace murvo {

inline constexpr std::int64_t kLastFilePosition = 2147483647;

// Each stops with failure 63 ("Bad record number"): a position below 1, or a transfer of
// `count` bytes from `position` that would end beyond kLastFilePosition.
void CheckFilePosition(std::int64_t position, SourcePlace where = SourcePlace::current());
void CheckTransferEnd(std::int64_t position, std::size_t count,
                      SourcePlace where = SourcePlace::current());

}  // namespace murvo

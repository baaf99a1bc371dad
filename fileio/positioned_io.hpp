#pragma once
// One transfer at a byte offset, straight to the file, or at the descriptor's own position:
// short transfers and interrupted calls are carried on until the whole buffer is done, the
// file ends, or the call fails.
#include <cstdint>
#include <span>

#include "fileio/byte_string.hpp"

namespace murvo {

struct TransferResult {
  std::size_t done = 0;  // bytes transferred before the end or the error
  int error = 0;         // errno of the call that failed; 0 when none did
};

// Stops early, without an error, where the file ends.
TransferResult ReadAtOffset(int fd, std::span<char> buffer, std::int64_t offset);

// A write that makes no progress (returns 0) stops with ENOSPC: the disk took nothing.
TransferResult WriteAtOffset(int fd, ByteView bytes, std::int64_t offset);

// The same at the descriptor's position, for a stream (a pipe, a terminal, standard output)
// as much as a file. A non-blocking descriptor that takes nothing for now (EAGAIN) is waited
// for, so that a terminal left non-blocking by another program still gets every byte.
TransferResult WriteAll(int fd, ByteView bytes);

}  // namespace murvo

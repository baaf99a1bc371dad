/*
 * Moves bytes at a given offset, looping until the whole span is done, the file ends or a call
 * fails. The count in done is kept beside the error, so a caller can tell how much went through
 * before a failure.
 */
#include "fileio/positioned_io.hpp"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "fileio/windows/windows_handles.hpp"

namespace murvo {

namespace {

// ReadFile and WriteFile take at most 4 GiB less one at a time.
constexpr std::size_t kLargestTransfer = 1U << 30;

// The 64-bit offset is split into two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
OVERLAPPED At(std::int64_t offset) {
  OVERLAPPED at{};
  const auto unsigned_offset = static_cast<std::uint64_t>(offset);
  at.Offset = static_cast<DWORD>(unsigned_offset & 0xFFFFFFFFU);
  at.OffsetHigh = static_cast<DWORD>(unsigned_offset >> 32);
  return at;
}

}  // namespace

TransferResult ReadAtOffset(int fd, std::span<char> buffer, std::int64_t offset) {
  TransferResult result;
  const HANDLE handle = windows::HandleOf(fd);
  while (result.done < buffer.size()) {
    OVERLAPPED at = At(offset + static_cast<std::int64_t>(result.done));
    const auto want = static_cast<DWORD>(std::min(buffer.size() - result.done, kLargestTransfer));
    DWORD got = 0;
    if (!::ReadFile(handle, buffer.data() + result.done, want, &got, &at)) {
      // Reaching the end of the file is a short read, not a failure: error is left alone and done
      // stays below the buffer's size.
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      result.error = windows::LastErrorAsErrno();
      break;
    }
    if (got == 0) break;
    result.done += got;
  }
  return result;
}

TransferResult WriteAtOffset(int fd, ByteView bytes, std::int64_t offset) {
  TransferResult result;
  const HANDLE handle = windows::HandleOf(fd);
  while (result.done < bytes.size()) {
    OVERLAPPED at = At(offset + static_cast<std::int64_t>(result.done));
    const auto want = static_cast<DWORD>(std::min(bytes.size() - result.done, kLargestTransfer));
    DWORD put = 0;
    if (!::WriteFile(handle, bytes.data() + result.done, want, &put, &at)) {
      result.error = windows::LastErrorAsErrno();
      break;
    }
    // Without this check a write that succeeds but takes no bytes would be repeated forever.
    if (put == 0) {
      result.error = ENOSPC;
      break;
    }
    result.done += put;
  }
  return result;
}

}  // namespace murvo

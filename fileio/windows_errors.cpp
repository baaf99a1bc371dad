#include "fileio/windows_errors.hpp"

#include <cerrno>

#include "fileio/error_numbers.hpp"

namespace murvo {

namespace {

// Windows' own numbers (winerror.h), written out so that the table needs no Windows header.
struct WindowsErrorRow {
  std::uint32_t code;
  int error_number;
};

}  // namespace

int ErrnoForWindowsError(std::uint32_t code) {
  // In the function, so that it is made after the platform's error numbers it holds.
  static const WindowsErrorRow kWindowsErrors[] = {
      {2, ENOENT},              // ERROR_FILE_NOT_FOUND
      {3, ENOENT},              // ERROR_PATH_NOT_FOUND
      {4, EMFILE},              // ERROR_TOO_MANY_OPEN_FILES
      {5, EACCES},              // ERROR_ACCESS_DENIED
      {6, EBADF},               // ERROR_INVALID_HANDLE
      {8, ENOMEM},              // ERROR_NOT_ENOUGH_MEMORY
      {14, ENOMEM},             // ERROR_OUTOFMEMORY
      {15, ENXIO},              // ERROR_INVALID_DRIVE: a drive letter that names nothing
      {19, EROFS},              // ERROR_WRITE_PROTECT
      {20, ENXIO},              // ERROR_BAD_UNIT
      {21, kErrnoNoMedium},     // ERROR_NOT_READY: no disk in the drive
      {23, EIO},                // ERROR_CRC
      {25, EIO},                // ERROR_SEEK
      {26, kErrnoWrongMedium},  // ERROR_NOT_DOS_DISK
      {27, EIO},                // ERROR_SECTOR_NOT_FOUND
      {29, EIO},                // ERROR_WRITE_FAULT
      {30, EIO},                // ERROR_READ_FAULT
      {31, EIO},                // ERROR_GEN_FAILURE
      // Another program (DOSBox, say) holds the file without sharing it, or a lock of its own.
      {32, EBUSY},                // ERROR_SHARING_VIOLATION
      {33, EBUSY},                // ERROR_LOCK_VIOLATION
      {34, kErrnoWrongMedium},    // ERROR_WRONG_DISK
      {36, ENFILE},               // ERROR_SHARING_BUFFER_EXCEEDED
      {39, ENOSPC},               // ERROR_HANDLE_DISK_FULL
      {50, EACCES},               // ERROR_NOT_SUPPORTED
      {53, ENOENT},               // ERROR_BAD_NETPATH
      {55, ENODEV},               // ERROR_DEV_NOT_EXIST
      {67, ENOENT},               // ERROR_BAD_NET_NAME
      {80, EEXIST},               // ERROR_FILE_EXISTS
      {82, EACCES},               // ERROR_CANNOT_MAKE
      {87, EINVAL},               // ERROR_INVALID_PARAMETER
      {109, EPIPE},               // ERROR_BROKEN_PIPE
      {112, ENOSPC},              // ERROR_DISK_FULL
      {123, ENOENT},              // ERROR_INVALID_NAME
      {161, ENOENT},              // ERROR_BAD_PATHNAME
      {183, EEXIST},              // ERROR_ALREADY_EXISTS
      {206, ENAMETOOLONG},        // ERROR_FILENAME_EXCED_RANGE
      {232, EPIPE},               // ERROR_NO_DATA: the pipe is being closed
      {267, ENOTDIR},             // ERROR_DIRECTORY
      {303, EACCES},              // ERROR_DELETE_PENDING
      {1112, kErrnoNoMedium},     // ERROR_NO_MEDIA_IN_DRIVE
      {1117, EIO},                // ERROR_IO_DEVICE
      {1295, kErrnoQuota},        // ERROR_DISK_QUOTA_EXCEEDED
      {1785, kErrnoWrongMedium},  // ERROR_UNRECOGNIZED_MEDIA
      {1920, EACCES},             // ERROR_CANT_ACCESS_FILE
  };

  for (const WindowsErrorRow& row : kWindowsErrors) {
    if (row.code == code) return row.error_number;
  }
  return EACCES;
}

}  // namespace murvo

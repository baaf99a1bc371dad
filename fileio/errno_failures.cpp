#include "fileio/errno_failures.hpp"

#include <cerrno>
#include <optional>

#include "fileio/error_numbers.hpp"
#include "fileio/failure.hpp"

namespace murvo {

namespace {

struct ErrnoRow {
  int error_number;
  std::optional<FileStep> step;  // empty: at every step
  int failure_number;
};

}  // namespace

int FailureForErrno(int error_number, FileStep step) {
  // In the function, so that it is made after the platform's error numbers it holds.
  // Rows are tried in order, so a row for one step comes before the row for all steps.
  static const ErrnoRow kErrnoTable[] = {
      {ENOENT, std::nullopt, failure::kPathNotFound},
      {ENOTDIR, std::nullopt, failure::kPathNotFound},
      {EACCES, std::nullopt, failure::kPathFileAccessError},
      {EPERM, std::nullopt, failure::kPathFileAccessError},
      {EISDIR, std::nullopt, failure::kPathFileAccessError},
      {EMFILE, std::nullopt, failure::kPathFileAccessError},
      {ENFILE, std::nullopt, failure::kPathFileAccessError},
      {EBADF, std::nullopt, failure::kPathFileAccessError},
      {ELOOP, std::nullopt, failure::kPathFileAccessError},
      {EROFS, std::nullopt, failure::kPermissionDenied},
      {ETXTBSY, std::nullopt, failure::kPermissionDenied},
      {EBUSY, std::nullopt, failure::kPermissionDenied},
      {EAGAIN, std::nullopt, failure::kPermissionDenied},
      {EWOULDBLOCK, std::nullopt, failure::kPermissionDenied},  // EAGAIN itself on most systems
      {ENOLCK, std::nullopt, failure::kPermissionDenied},
      {EDEADLK, std::nullopt, failure::kPermissionDenied},
      {ENOSPC, FileStep::kCreate, failure::kTooManyFiles},
      {kErrnoQuota, FileStep::kCreate, failure::kTooManyFiles},
      {ENOSPC, std::nullopt, failure::kDiskFull},
      {kErrnoQuota, std::nullopt, failure::kDiskFull},
      {EFBIG, std::nullopt, failure::kDiskFull},
      {EIO, std::nullopt, failure::kDeviceIoError},
      {ENXIO, std::nullopt, failure::kDeviceUnavailable},
      {ENODEV, std::nullopt, failure::kDeviceUnavailable},
      {ENOMEM, std::nullopt, failure::kOutOfMemory},
      {ENAMETOOLONG, std::nullopt, failure::kBadFileName},
      {kErrnoNoMedium, std::nullopt, failure::kDiskNotReady},
      {kErrnoWrongMedium, std::nullopt, failure::kDiskMediaError},
  };

  for (const ErrnoRow& row : kErrnoTable) {
    if (row.error_number == error_number && (!row.step || *row.step == step)) {
      return row.failure_number;
    }
  }
  // Anything else: refusing to open or close is an access error, while a transfer or flush
  // that fails for a reason of its own is a fault of the device.
  switch (step) {
    case FileStep::kRead:
    case FileStep::kWrite:
    case FileStep::kFlush:
      return failure::kDeviceIoError;
    default:
      return failure::kPathFileAccessError;
  }
}

}  // namespace murvo

#include "fileio/open_file.hpp"

#include <cerrno>
#include <utility>

#include "fileio/errno_failures.hpp"
#include "fileio/failure.hpp"
#include "fileio/file_lock.hpp"
#include "fileio/system_files.hpp"

namespace murvo {

namespace {

bool IsAccessRefusal(int error_number) {
  return error_number == EACCES || error_number == EPERM || error_number == EROFS;
}

// The created file stays behind even if nothing is ever written to it.
void CreateEmpty(const std::string& path, SourcePlace where) {
  OpenAttempt created = OpenPath(path, OpenMode::kCreateNew);
  if (!created.fd.valid()) {
    // Someone else made it between our two opens: it exists, which is all we wanted.
    if (created.error == EEXIST) return;
    StopWithError(FailureForErrno(created.error, FileStep::kCreate), where);
  }
  if (const int error_number = created.fd.Close(); error_number != 0) {
    StopWithError(FailureForErrno(error_number, FileStep::kClose), where);
  }
}

// Whether the name still leads to the open file: a writer that replaced the file while we
// waited for its lock has left us the old one, which nobody reads any more.
bool StillNamed(const std::string& path, int fd) {
  FileIdentity named;
  FileIdentity opened;
  if (IdentifyNamedFile(path, named) != 0 || IdentifyOpenFile(fd, opened) != 0) return true;
  return named == opened;
}

OpenedFile OpenOnce(const std::string& path, SourcePlace where) {
  OpenAttempt attempt = OpenPath(path, OpenMode::kReadWrite);
  if (!attempt.fd.valid() && attempt.error == ENOENT) {
    CreateEmpty(path, where);
    attempt = OpenPath(path, OpenMode::kReadWrite);
  }
  if (attempt.fd.valid()) return {std::move(attempt.fd), FileAccess::kReadWrite, 0};

  int error_number = attempt.error;
  if (!IsAccessRefusal(error_number)) {
    StopWithError(FailureForErrno(error_number, FileStep::kOpen), where);
  }
  const int write_refusal =
      error_number == EROFS ? failure::kPermissionDenied : failure::kPathFileAccessError;
  if (error_number != EROFS) {
    attempt = OpenPath(path, OpenMode::kWriteOnly);
    if (attempt.fd.valid()) return {std::move(attempt.fd), FileAccess::kWriteOnly, 0};
    error_number = attempt.error;
    if (!IsAccessRefusal(error_number)) {
      StopWithError(FailureForErrno(error_number, FileStep::kOpen), where);
    }
  }
  attempt = OpenPath(path, OpenMode::kReadOnly);
  if (attempt.fd.valid()) return {std::move(attempt.fd), FileAccess::kReadOnly, write_refusal};
  error_number = attempt.error;
  // Refused in all three accesses.
  StopWithError(IsAccessRefusal(error_number) ? failure::kPathFileAccessError
                                              : FailureForErrno(error_number, FileStep::kOpen),
                where);
}

}  // namespace

OpenedFile OpenForByteAccess(const std::string& path, SourcePlace where) {
  // A file replaced again and again is taken as it is after a few tries.
  constexpr int kMostTries = 8;
  for (int tries = 1;; ++tries) {
    OpenedFile file = OpenOnce(path, where);
    if (file.access == FileAccess::kReadOnly) return file;
    // Held until the channel closes. A file system without locks is written without one,
    // as before locks were taken.
    LockForWriting(file.fd.get(), LockOwner::kProcess, LockWait::kWait);
    if (tries == kMostTries || StillNamed(path, file.fd.get())) return file;
  }
}

}  // namespace murvo

#include "fileio/open_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "fileio/errno_failures.hpp"
#include "fileio/failure.hpp"
#include "fileio/file_lock.hpp"

namespace murvo {

namespace {

// No sharing restrictions: plain open(2), retried when a signal cuts it short.
int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool IsAccessRefusal(int error_number) {
  return error_number == EACCES || error_number == EPERM || error_number == EROFS;
}

// The created file stays behind even if nothing is ever written to it.
void CreateEmpty(const std::string& path, SourcePlace where) {
  UniqueFd created(OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL, 0666));
  if (!created.valid()) {
    // Someone else made it between our two opens: it exists, which is all we wanted.
    if (errno == EEXIST) return;
    StopWithError(FailureForErrno(errno, FileStep::kCreate), where);
  }
  if (const int error_number = created.Close(); error_number != 0) {
    StopWithError(FailureForErrno(error_number, FileStep::kClose), where);
  }
}

// Whether the name still leads to the open file: a writer that replaced the file while we
// waited for its lock has left us the old one, which nobody reads any more.
bool StillNamed(const std::string& path, int fd) {
  struct stat named {};
  struct stat opened {};
  if (::stat(path.c_str(), &named) != 0 || ::fstat(fd, &opened) != 0) return true;
  return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

OpenedFile OpenOnce(const std::string& path, SourcePlace where) {
  int fd = OpenRetrying(path, O_RDWR);
  if (fd < 0 && errno == ENOENT) {
    CreateEmpty(path, where);
    fd = OpenRetrying(path, O_RDWR);
  }
  if (fd >= 0) return {UniqueFd(fd), FileAccess::kReadWrite, 0};

  int error_number = errno;
  if (!IsAccessRefusal(error_number)) {
    StopWithError(FailureForErrno(error_number, FileStep::kOpen), where);
  }
  const int write_refusal =
      error_number == EROFS ? failure::kPermissionDenied : failure::kPathFileAccessError;
  if (error_number != EROFS) {
    fd = OpenRetrying(path, O_WRONLY);
    if (fd >= 0) return {UniqueFd(fd), FileAccess::kWriteOnly, 0};
    error_number = errno;
    if (!IsAccessRefusal(error_number)) {
      StopWithError(FailureForErrno(error_number, FileStep::kOpen), where);
    }
  }
  fd = OpenRetrying(path, O_RDONLY);
  if (fd >= 0) return {UniqueFd(fd), FileAccess::kReadOnly, write_refusal};
  error_number = errno;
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

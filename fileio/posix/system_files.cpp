/*
 * Answers the shared file system questions with POSIX calls, handing failures back as errno
 * values, or as false from the yes-or-no checks. OpenPath gives its caller ownership through
 * UniqueFd, while the functions that take a descriptor only borrow it. Nothing is kept between
 * calls, so each answer holds only for the moment it was asked.
 */
#include "fileio/system_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "fileio/posix/full_fsync.hpp"

namespace murvo {

namespace {

int FlagsOf(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadWrite:
      return O_RDWR;
    case OpenMode::kWriteOnly:
      return O_WRONLY;
    case OpenMode::kReadOnly:
      return O_RDONLY;
    case OpenMode::kCreateNew:
      return O_WRONLY | O_CREAT | O_EXCL;
  }
  // Reached only by a value outside the enumerators.
  return O_RDONLY;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

OpenAttempt OpenPath(const std::string& path, OpenMode mode) {
  int fd;
  do {
    // The 0666 matters only with O_CREAT, and the umask narrows it.
    fd = ::open(path.c_str(), FlagsOf(mode) | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return {UniqueFd(), errno};
  return {UniqueFd(fd), 0};
}

int FlushToDisk(int fd) {
  int result;
  do {
    // Cleared so that a failure which sets no errno is not taken for an old EINTR and retried.
    errno = 0;
    result = FullFsync(fd);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  // A failure without an errno still means the bytes may not be stored.
  return errno == 0 ? EIO : errno;
}

int IdentifyOpenFile(int fd, FileIdentity& identity) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  // An inode number is unique only within its device, so both are needed.
  identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return 0;
}

int IdentifyNamedFile(const std::string& path, FileIdentity& identity) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return 0;
}

bool EntryExists(const std::string& path) {
  struct stat info {};
  // lstat looks at a symbolic link itself, where stat would follow it.
  return ::lstat(path.c_str(), &info) == 0;
}

bool PathLeadsSomewhere(const std::string& path) {
  struct stat info {};
  // False on any failure, so also when a directory on the way may not be searched.
  return ::stat(path.c_str(), &info) == 0;
}

bool IsExistingDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int ListDirectoryNames(const std::string& directory, std::vector<std::string>& names) {
  // An empty name means the current directory. The deleter is not run for a null pointer, so a
  // failed opendir needs no closing.
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return errno;
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    // push_back may change errno, so it is cleared before each readdir; after the loop it speaks
    // for the last readdir alone.
    errno = 0;
  }
  return errno;
}

PathLimits SystemPathLimits() {
  return {PATH_MAX, NAME_MAX, false};
}

}  // namespace murvo

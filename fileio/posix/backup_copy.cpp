/*
 * Copies a regular file to a temporary file in the same directory, then renames that onto the name
 * BackupName gives, so the backup name never shows a half-written file. MakeBackup runs the steps
 * in order (data, attributes, fsync, close, rename) and each runs only if those before it left no
 * error. PartialCopy owns the temporary file and unlinks it on any return before the rename.
 * Ending signals stay blocked from before that file exists until it has been renamed or removed.
 */
#include "fileio/backup_copy.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "fileio/positioned_io.hpp"
#include "fileio/posix/signals_held.hpp"
#include "fileio/posix/stat_times.hpp"
#include "fileio/unique_fd.hpp"

namespace murvo {

namespace {

// "a/b.txt" gives "a" and "b.txt" gives "."; "/b.txt" needs its own case, because cutting at slash
// 0 would leave an empty string.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A signal that ends the program in the middle of the copy would leave the half copy behind.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The copy being made, removed unless it was renamed into place.
class PartialCopy {
 public:
  // mkostemp writes the chosen name over the X's in path_, so path_ must be declared, and thus
  // initialised, before fd_.
  explicit PartialCopy(const std::string& directory)
      : path_(directory + "/.murvo-backup.XXXXXX"),
        fd_(::mkostemp(path_.data(), O_CLOEXEC)),
        created_(fd_.valid()) {}
  ~PartialCopy() {
    // Asks created_ rather than valid(), because Close() has already emptied fd_ when a rename
    // fails.
    if (created_ && !renamed_) ::unlink(path_.c_str());
  }
  PartialCopy(const PartialCopy&) = delete;
  PartialCopy& operator=(const PartialCopy&) = delete;

  bool valid() const { return fd_.valid(); }
  int fd() const { return fd_.get(); }
  int Close() { return fd_.Close(); }
  int RenameTo(const std::string& name) {
    if (::rename(path_.c_str(), name.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
  }

 private:
  std::string path_;
  UniqueFd fd_;
  bool created_;
  bool renamed_ = false;
};

int ListDirectory(const std::string& directory, std::vector<std::string>& entries) {
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return errno;
  // readdir returns null both at the end and on failure; only errno tells them apart.
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) entries.emplace_back(entry->d_name);
  // Saved before closedir can overwrite it.
  const int error = errno;
  ::closedir(listing);
  return error;
}

// Data extent by data extent, so that a sparse file's holes stay holes in its backup.
int CopyData(int from, int to, off_t size) {
  std::vector<char> buffer(std::size_t{1} << 16);
  off_t at = 0;
  while (at < size) {
    // The seeks move the file position of `from`, which may be the caller's descriptor; the
    // transfers below pass their own offsets and do not depend on it.
    off_t data = ::lseek(from, at, SEEK_DATA);
    // ENXIO means no data lies at or after `at`: the rest is one hole, which ftruncate makes
    // below.
    if (data < 0 && errno == ENXIO) break;
    // Where the file system cannot report extents, all up to size counts as data: 150000 bytes go
    // over as 65536, 65536 and 18928.
    if (data < 0) data = at;
    off_t hole = ::lseek(from, data, SEEK_HOLE);
    if (hole < 0) hole = size;
    for (off_t offset = data; offset < hole;) {
      const auto want = static_cast<std::size_t>(
          std::min<off_t>(hole - offset, static_cast<off_t>(buffer.size())));
      const TransferResult got = ReadAtOffset(from, std::span(buffer.data(), want), offset);
      if (got.error != 0) return got.error;
      // The source has become shorter than its extent said.
      if (got.done == 0) break;
      const TransferResult put = WriteAtOffset(to, ByteView(buffer.data(), got.done), offset);
      if (put.error != 0) return put.error;
      offset += static_cast<off_t>(got.done);
    }
    at = hole;
  }
  // Gives a trailing hole its length, and cuts off what was copied beyond size if the source grew
  // meanwhile.
  return ::ftruncate(to, size) == 0 ? 0 : errno;
}

// Owner and group first: a chown clears the set-user-ID bit, and one that is not allowed
// (not root) leaves a copy of the caller's, which must not keep that bit.
int KeepAttributes(int fd, const struct stat& original) {
  mode_t mode = original.st_mode & 07777;
  if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  }
  if (::fchmod(fd, mode) != 0) return errno;
  // Set after the data is written, since each write moves the modification time to now.
  const std::array<timespec, 2> times = AccessAndModificationTimes(original);
  return ::futimens(fd, times.data()) == 0 ? 0 : errno;
}

}  // namespace

// A `readable` of 0 or more is used as the source and stays the caller's to close; a negative one
// has the file opened here. A failure after the name is chosen returns both the name and the
// error.
BackupOutcome MakeBackup(const BackupChoice& choice, const std::string& path, int readable) {
  BackupOutcome outcome;
  if (choice.kind == BackupKind::kNone) return outcome;
  struct stat original {};
  if (::stat(path.c_str(), &original) != 0) {
    // A file that does not exist yet has nothing to back up, which is no error.
    if (errno != ENOENT) outcome.error = errno;
    return outcome;
  }
  if (!S_ISREG(original.st_mode)) return outcome;
  const std::string directory = DirectoryOf(path);
  std::vector<std::string> entries;
  if (choice.kind != BackupKind::kSimple) {
    if (const int error = ListDirectory(directory, entries); error != 0) {
      outcome.error = error;
      return outcome;
    }
  }
  outcome.name = BackupName(choice, path, entries);

  // Declared before `copy`, so it is destroyed after it: the unlink also happens with the signals
  // still blocked.
  const SignalsHeld held(kEndingSignals);
  // O_NONBLOCK keeps the open from hanging if a FIFO has taken the name since the stat.
  const UniqueFd opened(
      readable >= 0 ? -1 : ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  const int source = readable >= 0 ? readable : opened.get();
  if (source < 0) {
    outcome.error = errno;
    return outcome;
  }
  PartialCopy copy(directory);
  if (!copy.valid()) {
    outcome.error = errno;
    return outcome;
  }
  outcome.error = CopyData(source, copy.fd(), original.st_size);
  if (outcome.error == 0) outcome.error = KeepAttributes(copy.fd(), original);
  // Before the rename, so that a crash cannot leave the backup name on data that was not yet
  // stored.
  if (outcome.error == 0 && ::fsync(copy.fd()) != 0) outcome.error = errno;
  if (outcome.error == 0) outcome.error = copy.Close();
  if (outcome.error == 0) outcome.error = copy.RenameTo(outcome.name);
  return outcome;
}

}  // namespace murvo

/*
 * Backs up a file by copying it under a temporary name in its own directory, flushing that copy
 * and renaming it to the backup name. An older file of that name is thus replaced only once the
 * new copy is complete. The steps must run in that order, each only if the one before returned 0,
 * and the destructor of PartialCopy deletes the temporary copy when a later step fails.
 */
#include "fileio/backup_copy.hpp"

#include <windows.h>

#include <cerrno>
#include <vector>

#include "fileio/system_files.hpp"
#include "fileio/windows/windows_handles.hpp"

namespace murvo {

namespace {

// Cuts at the last slash of either kind: "saves\a.dat" gives "saves", and a bare "a.dat" gives
// ".".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos)
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The copy being made, removed unless it was renamed into place.
class PartialCopy {
 public:
  explicit PartialCopy(const std::string& directory)
      : path_(windows::WideName(directory + "/.murvo-backup." +
                                std::to_string(::GetCurrentProcessId()))) {}
  ~PartialCopy() {
    if (made_ && !renamed_) ::DeleteFileW(path_.c_str());
  }
  PartialCopy(const PartialCopy&) = delete;
  PartialCopy& operator=(const PartialCopy&) = delete;

  // CopyFile keeps the attributes and the times of the original, as the backup must.
  int CopyFrom(const std::string& original) {
    if (!::CopyFileW(windows::WideName(original).c_str(), path_.c_str(), FALSE)) {
      return windows::LastErrorAsErrno();
    }
    // Set only after the copy succeeded, so that a failed CopyFrom leaves the destructor nothing
    // to delete.
    made_ = true;
    return 0;
  }
  int Flush() {
    const HANDLE handle = ::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return windows::LastErrorAsErrno();
    const bool flushed = ::FlushFileBuffers(handle) != 0;
    // The error is taken before CloseHandle, which may change the thread's last error.
    const int error = flushed ? 0 : windows::LastErrorAsErrno();
    ::CloseHandle(handle);
    return error;
  }
  int RenameTo(const std::string& name) {
    // Windows refuses a rename over a directory as access denied; rename(2) names the cause.
    if (IsExistingDirectory(name)) return EISDIR;
    if (!::MoveFileExW(path_.c_str(), windows::WideName(name).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return windows::LastErrorAsErrno();
    }
    renamed_ = true;
    return 0;
  }

 private:
  std::wstring path_;
  bool made_ = false;
  bool renamed_ = false;
};

}  // namespace

// Windows takes no advisory locks (windows/file_lock.cpp): the copy is read through a
// handle of its own.
BackupOutcome MakeBackup(const BackupChoice& choice, const std::string& path, int) {
  BackupOutcome outcome;
  if (choice.kind == BackupKind::kNone) return outcome;
  const DWORD attributes = ::GetFileAttributesW(windows::WideName(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = windows::LastErrorAsErrno();
    // A file that does not exist yet has nothing to back up, so the outcome stays without an
    // error; other failures are reported.
    if (error != ENOENT) outcome.error = error;
    return outcome;
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return outcome;
  const std::string directory = DirectoryOf(path);
  std::vector<std::string> entries;
  // For a simple backup the directory is not listed, and BackupName gets an empty list; for the
  // other kinds a failed listing ends the backup before anything is copied.
  if (choice.kind != BackupKind::kSimple) {
    if (const int error = ListDirectoryNames(directory, entries); error != 0) {
      outcome.error = error;
      return outcome;
    }
  }
  outcome.name = BackupName(choice, path, entries);
  PartialCopy copy(directory);
  outcome.error = copy.CopyFrom(path);
  if (outcome.error == 0) outcome.error = copy.Flush();
  if (outcome.error == 0) outcome.error = copy.RenameTo(outcome.name);
  return outcome;
}

}  // namespace murvo

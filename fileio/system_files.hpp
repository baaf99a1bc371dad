#pragma once
// The file system calls that opening, naming and flushing are made of. Each platform has its
// own implementation in a folder of its own (fileio/posix/, fileio/windows/), chosen by the
// build; the decisions built on them are written once. Errors are errno values everywhere, so
// that one table gives the failure numbers: a platform whose calls report something else
// translates in its own files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/unique_fd.hpp"

namespace murvo {

enum class OpenMode {
  kReadWrite,
  kWriteOnly,
  kReadOnly,
  kCreateNew,  // write-only, refused with EEXIST when the file exists
};

struct OpenAttempt {
  UniqueFd fd;    // valid on success
  int error = 0;  // errno of the refusal otherwise
};

// Binary, never the controlling terminal, not inherited by programs started later, 64-bit
// offsets; retried when a signal cuts the call short; no locks taken and no sharing refused.
OpenAttempt OpenPath(const std::string& path, OpenMode mode);

// Asks for the file's bytes to be on the disk itself, not in the drive's cache: 0 or errno.
int FlushToDisk(int fd);

// Tells two opens of one file apart from opens of two files, whatever names reached them.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};
// 0 or errno.
int IdentifyOpenFile(int fd, FileIdentity& identity);
// The file that the name leads to now, without opening it where opening could change
// anything (closing any descriptor of a file ends a POSIX process's locks on it): 0 or errno.
int IdentifyNamedFile(const std::string& path, FileIdentity& identity);

// Whether the directory entry itself exists (a symbolic link that leads nowhere does).
bool EntryExists(const std::string& path);
// Whether the path leads to an existing file or directory.
bool PathLeadsSomewhere(const std::string& path);
bool IsExistingDirectory(const std::string& path);

// The directory's entries but "." and "..", as bytes; 0 or the errno of the listing.
int ListDirectoryNames(const std::string& directory, std::vector<std::string>& names);

// What the platform takes: a whole path and one component, in bytes.
struct PathLimits {
  std::size_t path_bytes;
  std::size_t component_bytes;
  bool drive_letters;  // "C:" begins a path rather than being a device that is not there
};
PathLimits SystemPathLimits();

}  // namespace murvo

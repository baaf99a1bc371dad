#pragma once
// Where an output goes: its name followed one directory at a time (see file_access.hpp), to
// the directory that holds it and what is there now.
#include <sys/stat.h>

#include <string>

#include "fileio/unique_fd.hpp"

namespace murvo::tool {

enum class OutputKind { kNewFile, kRegularFile, kInPlace, kKernel, kDescriptor };

struct OutputTarget {
  std::string path;  // after the symbolic links, for messages
  OutputKind kind = OutputKind::kNewFile;
  UniqueFd directory;  // the directory that holds it (a kKernel file: where its path starts)
  std::string name;    // its name there
  struct stat existing {};
  int fd = -1;  // kDescriptor
};

inline bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ToolError naming the file where the name cannot be written: a directory, a dangling link,
// a link that may not be followed.
OutputTarget FindOutputTarget(const std::string& name);

// The file checked opened for writing in place: refused when it is another by the time it
// is opened (a FIFO swapped for a link to a file of the caller's, say).
UniqueFd OpenCheckedInPlace(const OutputTarget& target, int access);

}  // namespace murvo::tool

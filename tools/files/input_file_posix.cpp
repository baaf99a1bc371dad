#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <span>

#include "fileio/failure.hpp"
#include "fileio/file_positions.hpp"
#include "fileio/name_resolution.hpp"
#include "fileio/positioned_io.hpp"
#include "fileio/whole_file.hpp"
#include "tools/files/bounded_read.hpp"
#include "tools/files/descriptor_io_posix.hpp"
#include "tools/files/file_access.hpp"
#include "tools/files/game_file_change_posix.hpp"
#include "tools/files/output_target_posix.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

// The open descriptor of a regular input, or ToolError saying why it is not one.
UniqueFd OpenRegularInput(const std::string& path, struct stat& info) {
  if (path == kStandardStream) {
    if (::fstat(STDIN_FILENO, &info) != 0) Fail("standard input", "cannot read", errno);
    return UniqueFd(::dup(STDIN_FILENO));
  }
  // Looked at before the open: opening a FIFO would wait for a writer.
  if (::stat(path.c_str(), &info) != 0) Fail(path, "cannot open", errno);
  if (!S_ISREG(info.st_mode))
    Refuse(path, std::string("is ") + KindOf(info.st_mode) + "; not read");
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) Fail(path, "cannot open", errno);
  if (::fstat(fd.get(), &info) != 0) Fail(path, "cannot read", errno);
  if (!S_ISREG(info.st_mode))
    Refuse(path, std::string("is ") + KindOf(info.st_mode) + "; not read");
  return fd;
}

}  // namespace

ByteString ReadBoundedInput(const std::string& path, std::size_t most, bool& more) {
  struct stat info {};
  const UniqueFd fd = OpenRegularInput(path, info);
  DescriptorRead read = ReadUpTo(fd.get(), most);
  if (read.error != 0) {
    Fail(path == kStandardStream ? std::string("standard input") : path, "cannot read", read.error);
  }
  more = read.more;
  return std::move(read.bytes);
}

InputFile::InputFile(const std::string& path, Purpose purpose, const std::function<void()>& on_wait)
    : path_(path) {
  if (path == kStandardStream)
    Refuse("-", "the game executable must be a file, not standard input");
  if (purpose == Purpose::kChange) {
    // Read and written in place, as the editor opens it: a file that the editor could not
    // change is not replaced either.
    fd_ = OpenToChange(path, O_RDWR, on_wait, opened_);
  } else {
    fd_ = OpenRegularInput(path, opened_);
  }
  size_ = static_cast<std::int64_t>(opened_.st_size);
}

bool InputFile::IsUnchanged(const struct stat& now) const {
  struct stat current {};
  if (::fstat(fd_.get(), &current) != 0) return false;
  return SameInode(now, opened_) && current.st_size == opened_.st_size &&
         current.st_mtim.tv_sec == opened_.st_mtim.tv_sec &&
         current.st_mtim.tv_nsec == opened_.st_mtim.tv_nsec;
}

ByteString InputFile::Read(std::int64_t position, std::size_t count) {
  ByteString bytes(count, '\0');
  // Bytes past the end the file had when it was opened stay zero.
  const auto present = static_cast<std::size_t>(
      std::clamp<std::int64_t>(size_ - (position - 1), 0, static_cast<std::int64_t>(count)));
  const TransferResult got =
      ReadAtOffset(fd_.get(), std::span(bytes.data(), present), position - 1);
  if (got.error != 0) Fail(path_, "cannot read", got.error);
  return bytes;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace murvo::tool

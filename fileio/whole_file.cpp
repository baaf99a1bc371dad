/*
 * Reads a file to its end into memory through POSIX calls, handing back either the bytes or the
 * step that stopped it with that step's errno.
 */
#include "fileio/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/unique_fd.hpp"

namespace murvo {

namespace {

WholeFileRead Failed(WholeFileRead::Step step, int error) {
  WholeFileRead result;
  result.failed_step = step;
  result.error = error;
  return result;
}

}  // namespace

WholeFileRead ReadWholeFile(const std::string& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return Failed(WholeFileRead::Step::kOpen, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Failed(WholeFileRead::Step::kRead, errno);
  // open with O_RDONLY succeeds on a directory, so a directory is refused here, before the read
  // loop.
  if (S_ISDIR(info.st_mode)) return Failed(WholeFileRead::Step::kRead, EISDIR);
  WholeFileRead result;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    // A signal that interrupts the read is no failure: the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(WholeFileRead::Step::kRead, errno);
    if (got == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return result;
}

}  // namespace murvo

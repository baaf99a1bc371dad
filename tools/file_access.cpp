#include "tools/file_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "fileio/failure.hpp"
#include "fileio/name_resolution.hpp"
#include "fileio/unique_fd.hpp"
#include "fileio/whole_file.hpp"
#include "tools/tool_error.hpp"

namespace murvo::tool {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error_number) {
  throw ToolError(path + ": " + what + ": " + std::strerror(error_number));
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Removes the temporary file unless the rename took it.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string pattern)
      : path_(std::move(pattern)), fd_(::mkstemp(path_.data())), created_(fd_.valid()) {}
  ~TemporaryFile() {
    if (created_ && !kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  UniqueFd& fd() { return fd_; }
  const std::string& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  UniqueFd fd_;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

std::string ResolveName(ByteView name) {
  try {
    return ResolveFileName(name);
  } catch (const RunTimeFailure& failure) {
    throw ToolError(std::string(name) + ": " + std::string(FailureText(failure.number())));
  }
}

ByteString ReadWholeFile(const std::string& path) {
  WholeFileRead read = murvo::ReadWholeFile(path);
  if (read.failed_step == WholeFileRead::Step::kOpen) Fail(path, "cannot open", read.error);
  if (!read.ok()) Fail(path, "cannot read", read.error);
  return std::move(read.bytes);
}

void WriteFileAtomically(const std::string& name, ByteView bytes) {
  // Through a symbolic link to the file it names, which is the file to replace.
  std::string path = name;
  std::error_code error;
  if (std::filesystem::is_symlink(name, error)) {
    const auto linked = std::filesystem::weakly_canonical(name, error);
    if (!error) path = linked.string();
  }
  const std::filesystem::path target(path);
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  TemporaryFile temporary((directory / ("." + target.filename().string() + ".XXXXXX")).string());
  if (!temporary.fd().valid()) Fail(path, "cannot create a temporary file beside it", errno);

  struct stat existing {};
  const mode_t mode =
      ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666 & ~CurrentUmask();
  if (::fchmod(temporary.fd().get(), mode) != 0) Fail(path, "cannot set permissions", errno);

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(temporary.fd().get(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Fail(path, "cannot write", errno);
    done += static_cast<std::size_t>(put);
  }
  if (::fsync(temporary.fd().get()) != 0) Fail(path, "cannot write", errno);
  if (const int close_error = temporary.fd().Close(); close_error != 0) {
    Fail(path, "cannot write", close_error);
  }
  if (::rename(temporary.path().c_str(), path.c_str()) != 0) Fail(path, "cannot replace", errno);
  temporary.Keep();
  // The rename itself is on the disk only once the directory is.
  UniqueFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace murvo::tool

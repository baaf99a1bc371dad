#pragma once
// A temporary file beside an output, for the output to appear whole or not at all; SIGINT,
// SIGTERM and SIGHUP while it exists remove it before the tool ends.
#include <sys/types.h>

#include <csignal>
#include <iterator>
#include <string>

#include "fileio/unique_fd.hpp"
#include "tools/files/output_target_posix.hpp"

namespace murvo::tool {

inline constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A temporary file beside the output; removed unless the rename took it, and by the cleanup
// signals while it exists.
class TemporaryFile {
 public:
  TemporaryFile(const OutputTarget& target, mode_t mode);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_.get(); }
  UniqueFd& descriptor() { return fd_; }

  void RenameTo(const OutputTarget& target);

 private:
  // ".NAME.XXXXXX" beside NAME. Where that would pass the longest name the directory takes,
  // the copy of NAME in it is cut short (never inside a UTF-8 sequence): the output's own
  // name is the user's and stays whole.
  static std::string TemporaryName(const OutputTarget& target);

  void Forget();

  UniqueFd directory_;
  std::string name_;
  UniqueFd fd_;
  bool renamed_ = false;
  struct sigaction old_actions_[std::size(kCleanupSignals)]{};
};

}  // namespace murvo::tool

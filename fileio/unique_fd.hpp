#pragma once
// Owns one POSIX file descriptor. The destructor closes it silently; code that must know
// whether the close succeeded calls Close() first.
#include <utility>

namespace murvo {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Close(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Releases the descriptor and returns the errno of a failed close, or 0. On Linux the
  // descriptor is gone even when close fails, so it is never closed twice.
  int Close() noexcept;

 private:
  int fd_ = -1;
};

}  // namespace murvo

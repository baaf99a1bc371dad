#include "terminal/posix/readiness_wait.hpp"

namespace murvo {

// poll() reports a terminal as invalid here (POLLNVAL), which would read as a hang-up.
Readiness WaitForReadable(int wake, int input, std::optional<std::chrono::milliseconds> timeout) {
  return SelectForReadable(wake, input, timeout);
}

}  // namespace murvo

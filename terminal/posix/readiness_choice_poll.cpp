/*
 * Makes poll() the program's wait, passing arguments and result through unchanged.
 */
#include "terminal/posix/readiness_wait.hpp"

namespace murvo {

Readiness WaitForReadable(int wake, int input, std::optional<std::chrono::milliseconds> timeout) {
  return PollForReadable(wake, input, timeout);
}

}  // namespace murvo

/*
 * Two interchangeable waits on a wake descriptor and an optional input, which report a timeout and
 * a failed call alike as neither ready.
 */
#include "terminal/posix/readiness_wait.hpp"

#include <poll.h>
#include <sys/select.h>

#include <algorithm>
#include <climits>

namespace murvo {

Readiness PollForReadable(int wake, int input, std::optional<std::chrono::milliseconds> timeout) {
  pollfd fds[2] = {{wake, POLLIN, 0}, {input, POLLIN, 0}};
  const int count = input >= 0 ? 2 : 1;
  int wait_ms = -1;
  // Clamped at 0 because poll() takes a negative time as no limit.
  if (timeout) wait_ms = static_cast<int>(std::clamp<long long>(timeout->count(), 0, INT_MAX));
  const int ready = ::poll(fds, static_cast<nfds_t>(count), wait_ms);
  if (ready <= 0) return {};
  // Any event bit counts, so a hang-up or error is reported as well as data.
  return {fds[0].revents != 0, count == 2 && fds[1].revents != 0};
}

Readiness SelectForReadable(int wake, int input, std::optional<std::chrono::milliseconds> timeout) {
  // select() cannot watch descriptors past FD_SETSIZE; the program's own are the first few.
  if (wake >= FD_SETSIZE || input >= FD_SETSIZE) return {};
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(wake, &readable);
  if (input >= 0) FD_SET(input, &readable);
  timeval wait{};
  timeval* wait_for = nullptr;
  if (timeout) {
    const long long ms = std::clamp<long long>(timeout->count(), 0, INT_MAX);
    wait.tv_sec = static_cast<decltype(wait.tv_sec)>(ms / 1000);
    // 1500 ms becomes 1 s and 500000 us; tv_usec must stay below a million.
    wait.tv_usec = static_cast<decltype(wait.tv_usec)>((ms % 1000) * 1000);
    wait_for = &wait;
  }
  // A hung-up or failed descriptor reads as readable here, as poll's POLLHUP/POLLERR do.
  const int ready = ::select(std::max(wake, input) + 1, &readable, nullptr, nullptr, wait_for);
  // After a failure the set may still hold the bits put in above, so it must not be read.
  if (ready <= 0) return {};
  return {FD_ISSET(wake, &readable) != 0, input >= 0 && FD_ISSET(input, &readable) != 0};
}

}  // namespace murvo

#pragma once
// Waiting until one of two descriptors can be read, in the two ways POSIX offers. poll()
// cannot wait on a terminal on macOS (it reports POLLNVAL at once), so there the wait is
// select()'s; elsewhere poll's, which has no limit on descriptor numbers. Both are built and
// tested everywhere; the build chooses which one the program uses (readiness_choice_*.cpp).
#include <chrono>
#include <optional>

namespace murvo {

struct Readiness {
  bool wake = false;   // the first descriptor is readable
  bool input = false;  // the second is readable, has hung up or is in error
};

// `input` may be negative (only `wake` is watched); no timeout waits until one is ready. A
// signal that cuts the wait short returns with neither ready.
Readiness PollForReadable(int wake, int input, std::optional<std::chrono::milliseconds> timeout);
Readiness SelectForReadable(int wake, int input, std::optional<std::chrono::milliseconds> timeout);

// The one the platform's terminals need.
Readiness WaitForReadable(int wake, int input, std::optional<std::chrono::milliseconds> timeout);

}  // namespace murvo

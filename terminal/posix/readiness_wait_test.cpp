#include "terminal/posix/readiness_wait.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "fileio/unique_fd.hpp"

namespace murvo {
namespace {

using std::chrono::milliseconds;
// Long enough never to end a wait that should end sooner; a broken wait fails, not hangs.
constexpr milliseconds kLongEnough{10000};
using WaitFunction = Readiness (*)(int, int, std::optional<milliseconds>);

struct WaitCase {
  const char* name;
  WaitFunction wait;
};

// A terminal (a pseudo-terminal's two sides) and a wake pipe, as the program waits on them.
class ReadinessTest : public ::testing::TestWithParam<WaitCase> {
 protected:
  void SetUp() override {
    master_ = UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_TRUE(master_.valid());
    ASSERT_EQ(::grantpt(master_.get()), 0);
    ASSERT_EQ(::unlockpt(master_.get()), 0);
    terminal_ = UniqueFd(::open(::ptsname(master_.get()), O_RDWR | O_NOCTTY));
    ASSERT_TRUE(terminal_.valid());
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    wake_read_ = UniqueFd(ends[0]);
    wake_write_ = UniqueFd(ends[1]);
  }
  Readiness Wait(std::optional<milliseconds> timeout, bool with_terminal = true) {
    return GetParam().wait(wake_read_.get(), with_terminal ? terminal_.get() : -1, timeout);
  }

  UniqueFd master_;
  UniqueFd terminal_;
  UniqueFd wake_read_;
  UniqueFd wake_write_;
};

TEST_P(ReadinessTest, QuietTerminalIsNotReady) {
  const Readiness ready = Wait(milliseconds{20});
  EXPECT_FALSE(ready.wake);
  EXPECT_FALSE(ready.input);
}

TEST_P(ReadinessTest, KeyIsInput) {
  // A whole line: the terminal is in its line mode, which holds a line until its end.
  ASSERT_EQ(::write(master_.get(), "a\n", 2), 2);
  const Readiness ready = Wait(kLongEnough);
  EXPECT_FALSE(ready.wake);
  EXPECT_TRUE(ready.input);
}

TEST_P(ReadinessTest, WakePipeEndsTheWait) {
  ASSERT_EQ(::write(wake_write_.get(), "w", 1), 1);
  EXPECT_TRUE(Wait(kLongEnough).wake);
  EXPECT_TRUE(Wait(kLongEnough, false).wake);
  EXPECT_FALSE(Wait(kLongEnough, false).input);
}

TEST_P(ReadinessTest, HangUpIsInput) {
  master_.Close();
  EXPECT_TRUE(Wait(kLongEnough).input);
}

INSTANTIATE_TEST_SUITE_P(Both, ReadinessTest,
                         ::testing::Values(WaitCase{"Poll", PollForReadable},
                                           WaitCase{"Select", SelectForReadable}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace murvo

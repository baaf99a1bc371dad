#include "terminal/stream_devices.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "fileio/failure.hpp"
#include "fileio/positioned_io.hpp"
#include "terminal/platform_signals.hpp"

namespace murvo {
namespace {

using std::chrono::milliseconds;

// Both ends of a pipe, closed when the test ends.
class Pipe {
 public:
  // pipe() rather than pipe2(), which macOS lacks.
  Pipe() {
    EXPECT_EQ(pipe(ends_), 0);
    for (const int end : ends_) fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  ~Pipe() {
    CloseWriter();
    close(ends_[0]);
  }
  int reader() const { return ends_[0]; }
  int writer() const { return ends_[1]; }
  void CloseWriter() {
    if (ends_[1] >= 0) close(ends_[1]);
    ends_[1] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

class StreamDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSignalHandlers();
    ResetSignalsForTesting();
  }
  void TearDown() override { ResetSignalsForTesting(); }
};

TEST_F(StreamDevices, EveryByteIsAOneByteKeyThenTheInputEnds) {
  Pipe input;
  ASSERT_EQ(WriteAll(input.writer(), std::string("\x1b[A\0\xaf", 5)).error, 0);
  input.CloseWriter();
  StreamKeys keys(input.reader());
  EXPECT_FALSE(keys.IsKeyboard());
  std::string got;
  Key key;
  while (keys.NextKey(std::nullopt, key) == KeyWait::kKey) {
    ASSERT_EQ(key.text.size(), 1u);
    EXPECT_FALSE(key.ctrl_break);
    got += key.text;
  }
  EXPECT_EQ(got, std::string("\x1b[A\0\xaf", 5));
  EXPECT_EQ(keys.NextKey(milliseconds{0}, key), KeyWait::kEndOfInput) << "the end stays";
}

TEST_F(StreamDevices, AnInputWithNothingYetTimesOut) {
  Pipe input;
  StreamKeys keys(input.reader());
  Key key;
  const auto start = keys.Now();
  EXPECT_EQ(keys.NextKey(milliseconds{0}, key), KeyWait::kTimeout);
  EXPECT_EQ(keys.NextKey(milliseconds{30}, key), KeyWait::kTimeout);
  EXPECT_GE(keys.Now() - start, milliseconds{30});
  ASSERT_EQ(WriteAll(input.writer(), "z").error, 0);
  ASSERT_EQ(keys.NextKey(milliseconds{1000}, key), KeyWait::kKey);
  EXPECT_EQ(key.text, "z");
}

TEST_F(StreamDevices, InterruptIsCtrlBreakAndStopSignalsEndTheWait) {
  Pipe input;
  StreamKeys keys(input.reader());
  Key key;
  std::raise(SIGINT);
  ASSERT_EQ(keys.NextKey(milliseconds{0}, key), KeyWait::kKey);
  EXPECT_TRUE(key.ctrl_break);
  EXPECT_EQ(keys.NextKey(milliseconds{0}, key), KeyWait::kTimeout) << "one break per signal";

  for (int signal_number : {SIGTERM, SIGHUP}) {
    ResetSignalsForTesting();
    // Sent while the wait is already blocked, as a `kill` from outside would be.
    std::thread sender([signal_number] {
      std::this_thread::sleep_for(milliseconds{50});
      kill(getpid(), signal_number);
    });
    const auto start = keys.Now();
    try {
      keys.NextKey(std::nullopt, key);
      ADD_FAILURE() << "the wait went on after signal " << signal_number;
    } catch (const SignalStop& stop) {
      EXPECT_EQ(stop.signal_number(), signal_number);
    }
    sender.join();
    EXPECT_LT(keys.Now() - start, milliseconds{2000});
    EXPECT_THROW(keys.Sleep(milliseconds{10}), SignalStop) << "a stop is not forgotten";
  }
}

TEST_F(StreamDevices, SleepTakesItsTime) {
  StreamKeys keys(STDIN_FILENO);
  const auto start = keys.Now();
  keys.Sleep(milliseconds{120});
  EXPECT_GE(keys.Now() - start, milliseconds{120});
}

TEST_F(StreamDevices, DisplayWritesEveryByteInOrderPastAFullPipe) {
  Pipe output;
  fcntl(output.writer(), F_SETFL, O_NONBLOCK);  // forces short writes and EAGAIN
  std::string text;
  for (int i = 0; i < 100000; ++i) text += static_cast<char>('a' + i % 26);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t got; (got = read(output.reader(), buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(got));
    }
  });
  StreamDisplay display(output.writer());
  EXPECT_FALSE(display.IsScreen());
  display.Stream(text.substr(0, 50000));
  display.Stream(text.substr(50000));
  output.CloseWriter();
  reader.join();
  EXPECT_EQ(received, text);
}

// The reader of the output has gone: nothing more is written, and the next wait for a key
// stops the program as a signal would (the caller then ends with the failure status).
TEST_F(StreamDevices, AGoneReaderStopsTheProgramAtTheNextWait) {
  Pipe input;
  auto output = std::make_unique<Pipe>();
  const int writer = dup(output->writer());
  ASSERT_GE(writer, 0);
  output.reset();  // both ends closed; only our copy of the writer is left
  StreamDisplay display(writer);
  display.Stream("menu");
  EXPECT_TRUE(OutputGone());
  StreamKeys keys(input.reader());
  Key key;
  try {
    keys.NextKey(std::nullopt, key);
    ADD_FAILURE() << "the wait went on";
  } catch (const SignalStop& stop) {
    EXPECT_EQ(stop.signal_number(), SIGPIPE);
  }
  close(writer);
}

// A signal that arrives before the wait begins still ends it at once: the handler has
// already woken the pipe that the wait watches.
TEST_F(StreamDevices, ASignalJustBeforeAWaitEndsIt) {
  Pipe input;
  std::raise(SIGWINCH);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitForSignalOrInput(input.reader(), std::nullopt));
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds{2000});
  EXPECT_TRUE(TakeResized());
  EXPECT_FALSE(TakeResized()) << "once per resize";
}

}  // namespace
}  // namespace murvo

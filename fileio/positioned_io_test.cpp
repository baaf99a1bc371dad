/*
 * Exercises WriteAll on real descriptors. The first test sends empty, small and large buffers
 * through a pipe while a thread drains it, with the writer blocking and non-blocking, and compares
 * what arrives. The second hands it descriptors whose writes must fail and expects the matching
 * errno with no bytes done.
 */
#include "fileio/positioned_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "fileio/unique_fd.hpp"

namespace murvo {
namespace {

struct Pipe {
  UniqueFd reader;
  UniqueFd writer;
  Pipe() {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    reader = UniqueFd(ends[0]);
    writer = UniqueFd(ends[1]);
  }
};

std::string ReadToEnd(int fd) {
  std::string got;
  char buffer[4096];
  // A read of 0 comes when the write end is closed and the pipe is empty, so this returns only
  // after the writer has gone.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(WriteAll, EveryByteReachesAStreamThatTakesThemInPieces) {
  struct Case {
    std::size_t size;
    bool non_blocking;  // the writer is told "not now" (EAGAIN) whenever the pipe is full
  };
  // A pipe holds 64 KiB: the larger writes are taken a part at a time.
  const Case cases[] = {{0, false},
                        {5, false},
                        {std::size_t{1} << 20, false},
                        {5, true},
                        {std::size_t{1} << 20, true}};
  for (const Case& c : cases) {
    Pipe pipe;
    if (c.non_blocking) {
      // Set on the write end alone; the reader keeps blocking and so waits for data.
      ASSERT_EQ(::fcntl(pipe.writer.get(), F_SETFL, O_NONBLOCK), 0);
    }
    std::string bytes(c.size, '\0');
    // The pattern repeats after 251 bytes, which does not divide 4096, so a lost or doubled block
    // of that size shows up as a mismatch.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    std::string got;
    // Must run before the write starts: with nobody reading, a megabyte would fill the pipe and
    // WriteAll would wait forever.
    std::thread reader([&] { got = ReadToEnd(pipe.reader.get()); });
    const TransferResult result = WriteAll(pipe.writer.get(), bytes);
    // Closes the write end so that the reader sees the end; joining first would hang.
    pipe.writer = UniqueFd();
    reader.join();
    EXPECT_EQ(result.error, 0) << c.size << (c.non_blocking ? " non-blocking" : "");
    EXPECT_EQ(result.done, c.size);
    // Compared as a bool, so that a mismatch prints the size instead of a megabyte of bytes.
    EXPECT_TRUE(got == bytes) << c.size << (c.non_blocking ? " non-blocking" : "");
  }
}

TEST(WriteAll, AFailureIsTheCallsOwnErrorNumber) {
  // A reader that has gone is EPIPE, not the end of the process.
  struct sigaction ignore {};
  // Keeps the earlier SIGPIPE action, which holds for the whole process, so that it can be put
  // back after the cases.
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
  Pipe gone;
  // Closes the read end, leaving a pipe that can be written to but has no reader.
  gone.reader = UniqueFd();
  // Linux's /dev/full refuses writes with ENOSPC, which gives a full disk without filling one.
  const UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  const UniqueFd read_only(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  struct Case {
    const char* what;
    int fd;
    int error;
  };
  const Case cases[] = {
      {"pipe without a reader", gone.writer.get(), EPIPE},
      {"full device", full.get(), ENOSPC},
      {"descriptor open for reading", read_only.get(), EBADF},
  };
  for (const Case& c : cases) {
    const TransferResult result = WriteAll(c.fd, "bytes");
    EXPECT_EQ(result.error, c.error) << c.what;
    // The first write call already fails, so nothing may be counted as done.
    EXPECT_EQ(result.done, 0U) << c.what;
  }
  ::sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace murvo

// The test support that needs POSIX: scratch directories, counting descriptors, a forked
// child.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "fileio/test_files.hpp"
#include "fileio/test_platform.hpp"

namespace murvo::testing {

std::filesystem::path MakeUniqueDirectory(const std::filesystem::path& base) {
  // mkdtemp replaces the X's in place, so afterwards the pattern is the new directory's name.
  std::string pattern = (base / "murvo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// /dev/fd rather than /proc/self/fd, which macOS does not have.
int CountOpenDescriptors() {
  // The descriptor that the iteration itself opens is counted too, so a count is meant to be
  // compared with another count, not read as an absolute number.
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/dev/fd")) {
    ++count;
  }
  return count;
}

bool WritersAreLocked() {
  return true;
}

bool RunsAsRoot() {
  return ::geteuid() == 0;
}

// The child sends one message, its open channel count on the first line and the log after it, and
// the parent takes it apart again.
ChildOutcome RunInChild(const std::function<void(ChannelTable&, std::string& log)>& body) {
  int ends[2];
  if (::pipe(ends) != 0) return {"", -1, "pipe failed"};
  const pid_t child = ::fork();
  if (child < 0) return {"", -1, "fork failed"};
  if (child == 0) {
    ::close(ends[0]);
    std::string report;
    int open_after = -1;
    {
      ChannelTable channels;
      try {
        body(channels, report);
      } catch (const RunTimeFailure& stop) {
        report += "stop " + std::to_string(stop.number()) + " " + stop.what();
      }
      // A failing close must not lose the report; the count taken next shows what stayed open.
      try {
        channels.CloseAll();
      } catch (const RunTimeFailure&) {
      }
      open_after = channels.OpenCount();
    }
    // The count goes first because the log may hold newlines of its own.
    const std::string message = std::to_string(open_after) + "\n" + report;
    [[maybe_unused]] const ssize_t written = ::write(ends[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  // Read to the end before waitpid: a child whose message overfills the pipe blocks until someone
  // reads, and waiting first would hang both.
  std::string message;
  char chunk[512];
  ssize_t got;
  while ((got = ::read(ends[0], chunk, sizeof chunk)) > 0) message.append(chunk, got);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::size_t newline = message.find('\n');
  // Ended by a signal, or left without sending its first line.
  if (!WIFEXITED(status) || newline == std::string::npos) {
    return {message, -1, "child ended abnormally"};
  }
  // "0\nstop 5 text" gives the log "stop 5 text" and the count 0.
  return {message.substr(newline + 1), std::stoi(message.substr(0, newline)), ""};
}

}  // namespace murvo::testing

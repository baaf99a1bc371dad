#pragma once
// Test support shared by every folder's tests: a scratch directory that is the current one
// while it lives, whole files in and out, the failure a call ends with, and a forked child
// for faults that must not touch the test process itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fileio/byte_string.hpp"
#include "fileio/channels.hpp"
#include "fileio/failure.hpp"

namespace murvo::testing {

// A new directory under the temporary directory, made the current one so that names
// resolve against it. The previous current directory comes back, and the directory goes
// with all in it (even what was made unreadable), when this ends, however the test ends.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(
      const std::filesystem::path& base = std::filesystem::temp_directory_path());
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// std::runtime_error naming the file when it cannot be written or read.
void WriteWholeFile(const std::filesystem::path& path, ByteView bytes);
ByteString ReadWholeFile(const std::filesystem::path& path);

// A scratch directory for each test, with the files of the directory at hand.
class TempDirTest : public ::testing::Test {
 protected:
  TempDirTest();

  void MakeFile(const std::string& name, ByteView bytes) const;
  // Empty when there is no such file: Entries() tells the two apart.
  ByteString FileBytes(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every entry of the directory, sorted: shows files created where none should be.
  std::vector<std::string> Entries() const;

  ScratchDirectory scratch_;
  const std::filesystem::path& dir_ = scratch_.path();
  int descriptors_at_start_ = 0;
};

int CountOpenDescriptors();

// Whether another writer of the file would find it locked for writing (fileio/file_lock.hpp),
// whoever holds the lock, this process included.
bool IsLockedForWriting(const std::filesystem::path& path);
// Whether this platform locks a game file against other writers at all.
bool WritersAreLocked();
// Whether permissions refuse this process nothing (root on POSIX systems).
bool RunsAsRoot();

// Checks that the call ends the program with the failure, reported with its text.
::testing::AssertionResult StopsWith(const std::function<void()>& call, int number);
// The same, and reported with the place of the calling statement (the test file that calls
// this), not a place inside the code it called.
::testing::AssertionResult StopsAtCallerWith(const std::function<void()>& call, int number,
                                             SourcePlace caller = SourcePlace::current());

struct ChildOutcome {
  std::string log;  // what the body logged, then "stop <number> <report>" if it stopped
  int open_after_close_all = -1;
  std::string problem;  // set when the child did not run to its end
};

// Runs the body in a forked child with its own ChannelTable, then closes every channel as
// the program's end does. Results come back through a pipe: assertions in a child would
// not reach the test.
ChildOutcome RunInChild(const std::function<void(ChannelTable&, std::string& log)>& body);

}  // namespace murvo::testing

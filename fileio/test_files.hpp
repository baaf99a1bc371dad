#pragma once
// Helpers for the channel tests: a fresh directory per test, the failure an operation ends
// with, and a forked child for faults that must not touch the test process itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "fileio/byte_string.hpp"
#include "fileio/channels.hpp"

namespace murvo {

// Makes a new directory the current one for the length of a test, so that names resolve
// against it; the directory and all in it go when the test ends.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void MakeFile(const std::string& name, ByteView bytes) const;
  ByteString FileBytes(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every entry of the directory, sorted: shows files created where none should be.
  std::vector<std::string> Entries() const;

  std::filesystem::path dir_;
  int descriptors_at_start_ = 0;

 private:
  std::filesystem::path previous_dir_;
};

int CountOpenDescriptors();

// Checks that the call ends the program with the failure, reported with its text and with
// the place of the calling statement (a test file), not a place inside the channel code.
::testing::AssertionResult StopsWith(const std::function<void()>& call, int number);

struct ChildOutcome {
  std::string log;  // what the body logged, then "stop <number> <report>" if it stopped
  int open_after_close_all = -1;
  std::string problem;  // set when the child did not run to its end
};

// Runs the body in a forked child with its own ChannelTable, then closes every channel as
// the program's end does. Results come back through a pipe: assertions in a child would
// not reach the test.
ChildOutcome RunInChild(const std::function<void(ChannelTable&, std::string& log)>& body);

}  // namespace murvo

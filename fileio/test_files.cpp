#include "fileio/test_files.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fileio/failure.hpp"

namespace murvo {

void TempDirTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "murvo-fileio-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  previous_dir_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  descriptors_at_start_ = CountOpenDescriptors();
}

void TempDirTest::TearDown() {
  std::filesystem::current_path(previous_dir_);
  std::error_code ignored;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

void TempDirTest::MakeFile(const std::string& name, ByteView bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

ByteString TempDirTest::FileBytes(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempDirTest::Exists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}

std::vector<std::string> TempDirTest::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

int CountOpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

::testing::AssertionResult StopsWith(const std::function<void()>& call, int number) {
  try {
    call();
  } catch (const RunTimeFailure& stop) {
    const std::string expected_start =
        std::string(FailureText(number)) + " in module CFGREAD  at address fileio/";
    const std::string report = stop.what();
    if (stop.number() != number) {
      return ::testing::AssertionFailure() << "stopped with " << stop.number() << ": " << report;
    }
    if (!report.starts_with(expected_start) || report.find("_test.cpp:") == std::string::npos) {
      return ::testing::AssertionFailure() << "report reads \"" << report << "\"";
    }
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "returned without a failure, expected " << number;
}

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
      try {
        channels.CloseAll();
      } catch (const RunTimeFailure&) {
      }
      open_after = channels.OpenCount();
    }
    const std::string message = std::to_string(open_after) + "\n" + report;
    [[maybe_unused]] const ssize_t written = ::write(ends[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string message;
  char chunk[512];
  ssize_t got;
  while ((got = ::read(ends[0], chunk, sizeof chunk)) > 0) message.append(chunk, got);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::size_t newline = message.find('\n');
  if (!WIFEXITED(status) || newline == std::string::npos) {
    return {message, -1, "child ended abnormally"};
  }
  return {message.substr(newline + 1), std::stoi(message.substr(0, newline)), ""};
}

}  // namespace murvo

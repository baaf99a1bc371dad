#include "fileio/test_files.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "fileio/failure.hpp"
#include "fileio/unique_fd.hpp"
#include "fileio/whole_file.hpp"

namespace murvo::testing {

ScratchDirectory::ScratchDirectory(const std::filesystem::path& base)
    : previous_(std::filesystem::current_path()) {
  std::string pattern = (base / "murvo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // A test may have taken the owner's rights away to provoke a failure.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteWholeFile(const std::filesystem::path& path, ByteView bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

ByteString ReadWholeFile(const std::filesystem::path& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  DescriptorRead read;
  if (fd.valid()) read = ReadUpTo(fd.get(), std::numeric_limits<std::size_t>::max() - 1);
  if (!fd.valid() || read.error != 0) throw std::runtime_error("cannot read " + path.string());
  return std::move(read.bytes);
}

TempDirTest::TempDirTest() : descriptors_at_start_(CountOpenDescriptors()) {}

void TempDirTest::MakeFile(const std::string& name, ByteView bytes) const {
  WriteWholeFile(dir_ / name, bytes);
}

ByteString TempDirTest::FileBytes(const std::string& name) const {
  return Exists(name) ? ReadWholeFile(dir_ / name) : ByteString{};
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

bool IsLockedForWriting(const std::filesystem::path& path) {
  // An open file description's own probe: it meets every other lock, the process's own too.
  const UniqueFd probe(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (!probe.valid()) throw std::runtime_error("cannot open " + path.string());
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(probe.get(), F_OFD_GETLK, &lock) != 0) {
    throw std::runtime_error("cannot probe the locks of " + path.string());
  }
  return lock.l_type != F_UNLCK;
}

namespace {

::testing::AssertionResult StopsWithReport(const std::function<void()>& call, int number,
                                           const std::string& report_start) {
  try {
    call();
  } catch (const RunTimeFailure& stop) {
    const std::string report = stop.what();
    if (stop.number() != number) {
      return ::testing::AssertionFailure() << "stopped with " << stop.number() << ": " << report;
    }
    if (!report.starts_with(report_start)) {
      return ::testing::AssertionFailure() << "report reads \"" << report << "\"";
    }
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "returned without a failure, expected " << number;
}

}  // namespace

::testing::AssertionResult StopsWith(const std::function<void()>& call, int number) {
  return StopsWithReport(call, number, FormatFailureReport(number, ""));
}

::testing::AssertionResult StopsAtCallerWith(const std::function<void()>& call, int number,
                                             SourcePlace caller) {
  // The calling file, whatever the line of the failing statement inside the call.
  const std::string place = FormatFailurePlace(caller);
  return StopsWithReport(call, number,
                         FormatFailureReport(number, place.substr(0, place.rfind(':') + 1)));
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

}  // namespace murvo::testing

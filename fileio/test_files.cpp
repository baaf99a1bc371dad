/*
 * Supports tests with a scratch directory, whole-file helpers and checks on how a call fails.
 * ScratchDirectory switches the process's current directory, so everything that runs while one
 * lives shares that change. Files are read back through OpenPath and ReadUpTo, the library's own
 * code, but written through a standard stream. Both failure checks go through StopsWithReport,
 * which compares the failure's number and then the start of its text.
 */
#include "fileio/test_files.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "fileio/failure.hpp"
#include "fileio/system_files.hpp"
#include "fileio/test_platform.hpp"
#include "fileio/unique_fd.hpp"
#include "fileio/whole_file.hpp"

namespace murvo::testing {

ScratchDirectory::ScratchDirectory(const std::filesystem::path& base)
    : previous_(std::filesystem::current_path()) {
  // previous_ is taken before this, while the old directory is still current.
  path_ = MakeUniqueDirectory(base);
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // The overloads with an error code do not throw on file system errors, which in a destructor
  // would end the program.
  std::error_code ignored;
  // Leaves the directory before it is removed, so that the process is not left standing in a
  // deleted one.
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
  const UniqueFd fd = OpenPath(path.string(), OpenMode::kReadOnly).fd;
  DescriptorRead read;
  // One below the maximum, because ReadUpTo adds one to its limit.
  if (fd.valid()) read = ReadUpTo(fd.get(), std::numeric_limits<std::size_t>::max() - 1);
  if (!fd.valid() || read.error != 0) throw std::runtime_error("cannot read " + path.string());
  // A member of a local is not moved on return by itself; without the move the bytes would be
  // copied.
  return std::move(read.bytes);
}

// Members are initialised in declaration order, so the count is taken once the scratch directory
// exists.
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
  // Directory iteration has no set order; sorting lets tests compare with a fixed list.
  std::ranges::sort(names);
  return names;
}

namespace {

::testing::AssertionResult StopsWithReport(const std::function<void()>& call, int number,
                                           const std::string& report_start) {
  // Only RunTimeFailure is caught; another exception passes through to the test.
  try {
    call();
  } catch (const RunTimeFailure& stop) {
    const std::string report = stop.what();
    if (stop.number() != number) {
      return ::testing::AssertionFailure() << "stopped with " << stop.number() << ": " << report;
    }
    // Only the start is compared, so the report may go on with details the check does not name.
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
  // Keeps the place up to and including its last colon: "a_test.cpp:12" would become
  // "a_test.cpp:". Without a colon, npos + 1 wraps to 0 and the place is empty.
  return StopsWithReport(call, number,
                         FormatFailureReport(number, place.substr(0, place.rfind(':') + 1)));
}

}  // namespace murvo::testing

/*
 * Checks the whole way from a Windows error code to the failure number the program reports. Each
 * row's code goes through ErrnoForWindowsError, and the errno that comes out goes with the row's
 * file step through FailureForErrno, so a change in either translation shows up here.
 */
#include "fileio/windows_errors.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "fileio/errno_failures.hpp"
#include "fileio/failure.hpp"

namespace murvo {
namespace {

struct WindowsFailureCase {
  const char* name;
  std::uint32_t code;
  // The step can decide the number: code 112 becomes ENOSPC either way, yet kDiskFull is expected
  // on a write and kTooManyFiles on a create.
  FileStep step;
  int failure_number;
};

// What the user reads on Windows for the refusals a game directory meets there: the same
// numbers as the like refusal earns on Linux.
const WindowsFailureCase kWindowsFailureCases[] = {
    {"FileNotFound", 2, FileStep::kOpen, failure::kPathNotFound},
    {"PathNotFound", 3, FileStep::kOpen, failure::kPathNotFound},
    {"AccessDenied", 5, FileStep::kOpen, failure::kPathFileAccessError},
    {"WriteProtectedDisk", 19, FileStep::kOpen, failure::kPermissionDenied},
    {"NoDiskInDrive", 21, FileStep::kOpen, failure::kDiskNotReady},
    {"NoMediaInDrive", 1112, FileStep::kRead, failure::kDiskNotReady},
    {"UnreadableDisk", 1785, FileStep::kRead, failure::kDiskMediaError},
    {"HeldByDosBox", 32, FileStep::kOpen, failure::kPermissionDenied},
    {"LockedRange", 33, FileStep::kWrite, failure::kPermissionDenied},
    {"DiskFullOnWrite", 112, FileStep::kWrite, failure::kDiskFull},
    {"DiskFullOnCreate", 112, FileStep::kCreate, failure::kTooManyFiles},
    {"QuotaOnWrite", 1295, FileStep::kWrite, failure::kDiskFull},
    {"QuotaOnCreate", 1295, FileStep::kCreate, failure::kTooManyFiles},
    {"CrcError", 23, FileStep::kRead, failure::kDeviceIoError},
    {"NoSuchDrive", 15, FileStep::kOpen, failure::kDeviceUnavailable},
    {"NameTooLong", 206, FileStep::kOpen, failure::kBadFileName},
    {"TooManyOpenFiles", 4, FileStep::kOpen, failure::kPathFileAccessError},
    {"UnknownCodeOnOpen", 99999, FileStep::kOpen, failure::kPathFileAccessError},
};

class WindowsFailureTest : public ::testing::TestWithParam<WindowsFailureCase> {};

// Code 99999 has no row in the translation table, so it falls back to EACCES and on an open must
// give kPathFileAccessError, just as code 5 does.
TEST_P(WindowsFailureTest, FailureNumber) {
  const WindowsFailureCase& c = GetParam();
  EXPECT_EQ(FailureForErrno(ErrnoForWindowsError(c.code), c.step), c.failure_number);
}

// The row's name ends the test's name, as in Win/WindowsFailureTest.FailureNumber/FileNotFound, so
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Win, WindowsFailureTest, ::testing::ValuesIn(kWindowsFailureCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace murvo

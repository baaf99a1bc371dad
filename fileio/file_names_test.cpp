/*
 * Runs a table of names through CheckFileName and, where the row expects no failure, through
 * SplitFileName and JoinedPath. The rows cover both drive settings, mixed and repeated separators,
 * and colons in places where no drive can be. Each row runs as a test of its own.
 */
#include "fileio/file_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/failure.hpp"

namespace murvo {
namespace {

struct DriveCase {
  const char* name;
  const char* file_name;
  // Given to the check and the split alike, so that both agree on whether "C:" is a drive.
  DriveLetters drives;
  int failure_number;  // from CheckFileName
  const char* path;    // from JoinedPath(SplitFileName), when the name is accepted
};

// Windows paths begin with drives; elsewhere "C:" names a device that is not there.
const DriveCase kDriveCases[] = {
    {"NoDrivesHere", "C:MURVO.EXE", DriveLetters::kNone, failure::kDeviceUnavailable, ""},
    {"NoDriveRootHere", "c:\\games", DriveLetters::kNone, failure::kDeviceUnavailable, ""},
    {"DriveRoot", "C:\\GAMES\\MURVO\\MURVO.EXE", DriveLetters::kAccepted, 0,
     "C:/GAMES/MURVO/MURVO.EXE"},
    {"DriveRelative", "d:murvo.dat", DriveLetters::kAccepted, 0, "d:murvo.dat"},
    {"BareDrive", "C:", DriveLetters::kAccepted, 0, "C:"},
    {"DriveWithSlashes", "C:/Games//Murvo/", DriveLetters::kAccepted, 0, "C:/Games/Murvo/"},
    {"ColonAfterTheDrive", "C:\\a:b", DriveLetters::kAccepted, failure::kBadFileName, ""},
    {"ColonNotADrive", "1:x", DriveLetters::kAccepted, failure::kBadFileName, ""},
    {"Backslashes", "\\games\\murvo.exe", DriveLetters::kAccepted, 0, "/games/murvo.exe"},
    {"Relative", "sub\\murvo.cfg", DriveLetters::kNone, 0, "sub/murvo.cfg"},
};

class DriveLetterTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveLetterTest, CheckedAndJoined) {
  const DriveCase& c = GetParam();
  EXPECT_EQ(CheckFileName(c.file_name, c.drives), c.failure_number);
  // A refused name has no path to compare, so the rows with a failure number leave theirs empty.
  if (c.failure_number == 0) {
    EXPECT_EQ(JoinedPath(SplitFileName(c.file_name, c.drives)), c.path);
  }
}

// The row's name becomes part of the test's name, so it must be unique and hold just letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Names, DriveLetterTest, ::testing::ValuesIn(kDriveCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace murvo

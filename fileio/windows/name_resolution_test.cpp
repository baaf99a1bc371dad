// Name resolution on Windows, whose file systems ignore letter case (so every spelling of a
// name "exists") and whose paths begin with drives.
#include "fileio/name_resolution.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileio/channels.hpp"
#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using namespace murvo::testing;

using WindowsNameResolutionTest = TempDirTest;

TEST_F(WindowsNameResolutionTest, TheSpellingIsTheOneOnDisk) {
  std::filesystem::create_directories(dir_ / "Game");
  MakeFile("Game/MURVO.EXE", "exe");
  MakeFile("Game/Murvo.Dat", "dat");
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"game/murvo.exe", "Game/MURVO.EXE"},
      {"GAME\\MURVO.DAT", "Game/Murvo.Dat"},
      {"Game/MURVO.EXE", "Game/MURVO.EXE"},
      {"game\\new.pal", "Game/new.pal"},  // missing: created as given
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveFileName(c.name), c.path) << c.name;
}

TEST_F(WindowsNameResolutionTest, DrivesBeginPaths) {
  MakeFile("MURVO.EXE", "exe");
  // The scratch directory as Windows names it, with its drive and backslashes.
  const std::string directory = dir_.string();
  ASSERT_EQ(directory[1], ':');
  const std::string resolved = ResolveFileName(directory + "\\murvo.exe");
  EXPECT_TRUE(resolved.ends_with("/MURVO.EXE")) << resolved;
  EXPECT_EQ(resolved.substr(0, 2), directory.substr(0, 2));
  ChannelTable channels;
  channels.OpenBinary(directory + "\\murvo.exe", 1);
  char first = 0;
  channels.ReadAt(1, 1, std::span(&first, 1));
  EXPECT_EQ(first, 'e');
  channels.CloseAll();
  // A drive with nothing after it is the drive's current directory, not a refused device.
  EXPECT_EQ(ResolveFileName(directory.substr(0, 2)), directory.substr(0, 2));
}

}  // namespace
}  // namespace murvo

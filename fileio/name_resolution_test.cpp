/*
 * Checks name resolution against real directory entries, both by calling ResolveFileName and by
 * opening channels under the names. The relative names need the test's directory to be the current
 * one. Several tests create entries that differ only in letter case, so they need a file system
 * that keeps such names apart.
 */
#include "fileio/name_resolution.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "fileio/channels.hpp"
#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using namespace murvo::testing;

using NameResolutionTest = TempDirTest;

TEST_F(NameResolutionTest, IgnoresCaseAndPrefersTheExactSpelling) {
  std::filesystem::create_directories(dir_ / "GAME" / "Data");
  MakeFile("GAME/MURVO.EXE", "upper");
  // Three spellings side by side let the cases tell an exact match from a choice by byte order.
  MakeFile("GAME/Data/murvoed.cfg", "lower");
  MakeFile("GAME/Data/MURVOED.CFG", "upper");
  MakeFile("GAME/Data/Murvoed.Cfg", "mixed");
  struct Case {
    const char* name;
    const char* path;
  };
  // For "game/data/MURVOED.cfg" no entry is spelled that way. The candidates sort as MURVOED.CFG,
  // Murvoed.Cfg, murvoed.cfg, because capitals have the lower byte values, and the first is taken.
  const Case cases[] = {
      {"game/murvo.exe", "GAME/MURVO.EXE"},
      {"Game\\Murvo.Exe", "GAME/MURVO.EXE"},
      {"game\\data\\murvoed.cfg", "GAME/Data/murvoed.cfg"},
      {"GAME/DATA/MURVOED.CFG", "GAME/Data/MURVOED.CFG"},
      {"game//data\\\\Murvoed.Cfg", "GAME/Data/Murvoed.Cfg"},
      // No exact spelling: the first in byte order, whatever the directory's order.
      {"game/data/MURVOED.cfg", "GAME/Data/MURVOED.CFG"},
      {"./game/../GAME/murvo.EXE", "./GAME/../GAME/MURVO.EXE"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveFileName(c.name), c.path) << c.name;

  const std::string absolute = (dir_ / "GAME" / "MURVO.EXE").string();
  EXPECT_EQ(ResolveFileName((dir_ / "game" / "murvo.exe").string()), absolute);
}

TEST_F(NameResolutionTest, DirectoriesOfThePathMatchOnlyDirectories) {
  MakeFile("SAVE", "a file, not the directory");
  std::filesystem::create_directories(dir_ / "save");
  // SAVE sorts before save but is a file, so it is passed over while more of the path follows. As
  // the last component in the next line it wins by byte order.
  EXPECT_EQ(ResolveFileName("Save/x.bin"), "save/x.bin");
  EXPECT_EQ(ResolveFileName("Save"), "SAVE");
}

TEST_F(NameResolutionTest, MissingFileIsCreatedWithTheNameAsGiven) {
  std::filesystem::create_directories(dir_ / "PAL");
  MakeFile("murvo.pal", "other");
  ChannelTable channels;
  channels.OpenBinary("pal\\Dark Blue.Pal", 1);
  // These bytes are not valid UTF-8 and must reach the directory unchanged.
  channels.OpenBinary("\xE9t\xE9.pal", 2);
  channels.WriteAt(1, 1, "new");
  channels.CloseAll();
  EXPECT_EQ(FileBytes("PAL/Dark Blue.Pal"), "new");
  // Nothing was written to channel 2, so opening alone must have created the file.
  EXPECT_TRUE(Exists("\xE9t\xE9.pal"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"PAL", "murvo.pal", "\xE9t\xE9.pal"}));
}

TEST_F(NameResolutionTest, NamesThatCannotNameAFileEndTheOpen) {
  struct Case {
    ByteString name;
    int number;
  };
  // The cases cover a drive letter, a colon elsewhere, and a first byte that is no letter. On
  // Linux, 256 is one byte over the limit for a component, and 5000 exceeds the limit for a whole
  // path. The explicit length 3 keeps the null byte inside the name.
  std::vector<Case> cases = {
      {"C:murvo.dat", failure::kDeviceUnavailable},
      {"c:\\games\\murvo.exe", failure::kDeviceUnavailable},
      {"z:", failure::kDeviceUnavailable},
      {"murvo.dat:", failure::kBadFileName},
      {ByteString(1, '\x7F') + ":x", failure::kBadFileName},
      {std::string(300, 'n'), failure::kBadFileName},
      {"dir/" + std::string(256, 'n'), failure::kBadFileName},
      {std::string(5000, 'd'), failure::kBadFileName},
      {ByteString("a\0b", 3), failure::kBadFileName},
  };
  for (const char c : ByteView("*?\"+,:;<=>[]|\x01\x1F\t")) {
    cases.push_back({ByteString("pal") + c + "x.pal", failure::kBadFileName});
  }
  ChannelTable channels;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 20));
    EXPECT_TRUE(StopsAtCallerWith([&] { channels.OpenBinary(c.name, 1); }, c.number));
  }
  // A refused name must leave no trace: no channel in use and no file created.
  EXPECT_EQ(channels.OpenCount(), 0);
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace murvo

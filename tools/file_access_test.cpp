#include "tools/file_access.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "fileio/test_files.hpp"
#include "tools/tool_error.hpp"

namespace murvo::tool {
namespace {

namespace fs = std::filesystem;

class FileAccess : public ::testing::Test {  // NOLINT(cppcoreguidelines-virtual-class-destructor)
 protected:
  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  const murvo::testing::ScratchDirectory scratch_;
  const fs::path& dir_ = scratch_.path();
};

TEST_F(FileAccess, ReplacesAFileWholeKeepingItsPermissions) {
  WriteFileAtomically(At("game.exe"), "old bytes");
  ::chmod(At("game.exe").c_str(), 0640);
  WriteFileAtomically(At("game.exe"), ByteString("new\0bytes", 9));
  EXPECT_EQ(ReadWholeFile(At("game.exe")), ByteString("new\0bytes", 9));
  struct stat info {};
  ASSERT_EQ(::stat(At("game.exe").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"game.exe"});
}

TEST_F(FileAccess, WritesThroughASymbolicLinkToItsFile) {
  WriteFileAtomically(At("real.cfg"), "old");
  fs::create_symlink("real.cfg", dir_ / "link.cfg");
  WriteFileAtomically(At("link.cfg"), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.cfg"));
  EXPECT_EQ(ReadWholeFile(At("real.cfg")), "new");
}

TEST_F(FileAccess, AFailedWriteLeavesNothingBehind) {
  EXPECT_THROW(WriteFileAtomically(At("missing/out.pal"), "x"), ToolError);
  fs::create_directory(dir_ / "taken");
  EXPECT_THROW(WriteFileAtomically(At("taken"), "x"), ToolError);  // rename onto a directory
  EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
  EXPECT_THROW(ReadWholeFile(At("absent")), ToolError);
  EXPECT_THROW(ReadWholeFile(At("taken")), ToolError);
}

TEST_F(FileAccess, NamesAreFoundWhateverTheirLetterCase) {
  WriteFileAtomically(At("MURVO.EXE"), "x");
  EXPECT_EQ(ResolveName(At("murvo.exe")), At("MURVO.EXE"));
  EXPECT_EQ(ResolveName(At("new.csv")), At("new.csv"));
  EXPECT_THROW(ResolveName("bad*name"), ToolError);
}

}  // namespace
}  // namespace murvo::tool

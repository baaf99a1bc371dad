/*
 * Exercises the file functions on real files, each test in a scratch directory of its own. Most
 * tests put a file in place with WriteFileAtomically, act on it, then read it back or stat it, so
 * a fault in the writer shows up in nearly all of them. Listing the directory afterwards is how a
 * leftover temporary file would be caught.
 */
#include "tools/file_access.hpp"

#include <fcntl.h>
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
  // Sorted because directory_iterator promises no order; hidden names are listed too.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Must stay declared ahead of dir_, which is initialised from it.
  const murvo::testing::ScratchDirectory scratch_;
  const fs::path& dir_ = scratch_.path();
};

TEST_F(FileAccess, ReplacesAFileWholeKeepingItsPermissions) {
  WriteFileAtomically(At("game.exe"), "old bytes");
  ::chmod(At("game.exe").c_str(), 0640);
  // The length is given because the bytes hold a NUL: 3 + 1 + 5 = 9. Without it the literal would
  // end after "new".
  WriteFileAtomically(At("game.exe"), ByteString("new\0bytes", 9));
  EXPECT_EQ(ReadWholeFile(At("game.exe")), ByteString("new\0bytes", 9));
  struct stat info {};
  ASSERT_EQ(::stat(At("game.exe").c_str(), &info), 0);
  // The mask drops the file type bits of st_mode, leaving the permissions.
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

TEST_F(FileAccess, InputsAreRegularFilesReadNoFurtherThanAsked) {
  WriteFileAtomically(At("cfg"), "0123456789");
  EXPECT_EQ(ReadInput(At("cfg"), 4), "0123");
  EXPECT_EQ(ReadWholeInput(At("cfg"), 10), "0123456789");
  // Ten bytes against a limit of nine: refused here, where ReadInput would cut the input short.
  EXPECT_THROW(ReadWholeInput(At("cfg"), 9), ToolError);
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  EXPECT_THROW(ReadInput(At("fifo"), 4), ToolError);  // refused at once, never waited on
  EXPECT_THROW(InputFile(At("fifo")), ToolError);
  EXPECT_THROW(ReadInput("/dev/zero", 4), ToolError);

  InputFile file(At("cfg"));
  EXPECT_EQ(file.size(), 10);
  // Positions are 1-based, so 9 and 10 hold '8' and '9' and two zeros follow.
  EXPECT_EQ(file.Read(9, 4), ByteString("89\0\0", 4));  // past the end reads as zero
  EXPECT_TRUE(file.HasByteAt(10));
  EXPECT_FALSE(file.HasByteAt(11));
  char byte = 0;
  file.ReadAt(10, std::span<char>(&byte, 1));
  // The byte holds '9' from the read before, so a zero afterwards proves that the buffer was
  // really overwritten.
  file.ReadNext(std::span<char>(&byte, 1));  // nothing there: the position stays at the end
  EXPECT_EQ(byte, '\0');
  EXPECT_THROW(file.WriteAt(1, "x"), ToolError);
}

TEST_F(FileAccess, PatchesGoIntoACopyThatKeepsTheHoles) {
  const std::string path = At("sparse.exe");
  {
    UniqueFd fd(::open(path.c_str(), O_CREAT | O_WRONLY, 0640));
    ASSERT_TRUE(fd.valid());
    ASSERT_EQ(::pwrite(fd.get(), "head", 4, 0), 4);
    // The offset is 0-based here: 64 MiB in, leaving a hole after "head" and a file of 67108868
    // bytes.
    ASSERT_EQ(::pwrite(fd.get(), "tail", 4, 64 << 20), 4);
  }
  const InputFile source(path);
  // Patch positions are 1-based: 3 is the 'a' of "head", and 64 MiB + 4 is the 'l' of "tail", the
  // last byte.
  ReplaceWithPatches(path, source, {{3, "AD"}, {(64 << 20) + 4, "L"}});
  // Opened afresh by name, since source still refers to the file that was replaced.
  const InputFile patched(path);
  EXPECT_EQ(patched.size(), (64 << 20) + 4);
  EXPECT_EQ(ByteString(InputFile(path).Read(1, 4)), "heAD");
  EXPECT_EQ(ByteString(InputFile(path).Read((64 << 20) + 1, 4)), "taiL");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // st_blocks counts units of 512 bytes; a filled copy would take 64 MiB, far over the 1 MiB
  // allowed.
  EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the holes were filled";
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"sparse.exe"});

  PatchInPlace(path, {1, "H"});
  EXPECT_EQ(ByteString(InputFile(path).Read(1, 4)), "HeAD");
  EXPECT_THROW(PatchInPlace(At("absent"), {1, "x"}), ToolError);
}

TEST_F(FileAccess, LinksAreFollowedOnlyToAFile) {
  fs::create_symlink("absent.csv", dir_ / "dangling.csv");
  EXPECT_THROW(WriteFileAtomically(At("dangling.csv"), "x"), ToolError);
  // The refusal must neither create the link's target nor put a file in the link's place.
  EXPECT_FALSE(fs::exists(dir_ / "absent.csv"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.csv"));
}

TEST_F(FileAccess, NamesAreFoundWhateverTheirLetterCase) {
  WriteFileAtomically(At("MURVO.EXE"), "x");
  EXPECT_EQ(ResolveName(At("murvo.exe")), At("MURVO.EXE"));
  // A name that matches nothing comes back as typed, so that a new output can be named.
  EXPECT_EQ(ResolveName(At("new.csv")), At("new.csv"));
  EXPECT_THROW(ResolveName("bad*name"), ToolError);
}

}  // namespace
}  // namespace murvo::tool

#include "tools/files/file_access.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "fileio/test_files.hpp"
#include "tools/text/tool_error.hpp"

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

TEST_F(FileAccess, InputsAreRegularFilesReadNoFurtherThanAsked) {
  WriteFileAtomically(At("cfg"), "0123456789");
  EXPECT_EQ(ReadInput(At("cfg"), 4), "0123");
  EXPECT_EQ(ReadWholeInput(At("cfg"), 10), "0123456789");
  EXPECT_THROW(ReadWholeInput(At("cfg"), 9), ToolError);
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  EXPECT_THROW(ReadInput(At("fifo"), 4), ToolError);  // refused at once, never waited on
  EXPECT_THROW(InputFile(At("fifo")), ToolError);
  EXPECT_THROW(ReadInput("/dev/zero", 4), ToolError);

  InputFile file(At("cfg"));
  EXPECT_EQ(file.size(), 10);
  EXPECT_EQ(file.Read(9, 4), ByteString("89\0\0", 4));  // past the end reads as zero
  EXPECT_TRUE(file.HasByteAt(10));
  EXPECT_FALSE(file.HasByteAt(11));
  char byte = 0;
  file.ReadAt(10, std::span<char>(&byte, 1));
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
    ASSERT_EQ(::pwrite(fd.get(), "tail", 4, 64 << 20), 4);
  }
  const InputFile source(path);
  ReplaceWithPatches(path, source, {{3, "AD"}, {(64 << 20) + 4, "L"}});
  const InputFile patched(path);
  EXPECT_EQ(patched.size(), (64 << 20) + 4);
  EXPECT_EQ(ByteString(InputFile(path).Read(1, 4)), "heAD");
  EXPECT_EQ(ByteString(InputFile(path).Read((64 << 20) + 1, 4)), "taiL");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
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
  EXPECT_FALSE(fs::exists(dir_ / "absent.csv"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.csv"));
}

// The longest names a directory takes: the temporary file beside one is named within the
// limit too, and the output gets the name as given.
TEST_F(FileAccess, OutputsOfTheLongestNamesAreWritten) {
  const std::string two_byte_letter = "\xC3\xA9";
  std::string letters;
  for (int i = 0; i < 127; ++i) letters += two_byte_letter;
  for (const std::string& name : {std::string(248, 'p'), std::string(255, 'p'), letters + "x"}) {
    SCOPED_TRACE(name.size());
    WriteFileAtomically(At(name), "new");
    EXPECT_EQ(ReadWholeFile(At(name)), "new");
    WriteFileAtomically(At(name), "newer");  // a replace, beside the old file
    EXPECT_EQ(ReadWholeFile(At(name)), "newer");
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
    fs::remove(dir_ / name);
  }
}

// A game file to change is locked from its read to the end of the command; one only read
// is not.
TEST_F(FileAccess, AGameFileToChangeIsLockedWhileItIsOpen) {
  WriteFileAtomically(At("murvo.exe"), "game");
  {
    const InputFile read(At("murvo.exe"));
    EXPECT_FALSE(murvo::testing::IsLockedForWriting(At("murvo.exe")));
  }
  {
    const InputFile changed(At("murvo.exe"), InputFile::Purpose::kChange);
    EXPECT_TRUE(murvo::testing::IsLockedForWriting(At("murvo.exe")));
  }
  EXPECT_FALSE(murvo::testing::IsLockedForWriting(At("murvo.exe")));
}

// Another writer (the editor, by its lock) replaces the file while the tool waits for the
// lock: the tool reads what the name names once the lock is its own, never the old file.
TEST_F(FileAccess, AFileReplacedWhileTheLockIsAwaitedIsOpenedAgain) {
  WriteFileAtomically(At("murvo.exe"), "old");
  WriteFileAtomically(At("replacement"), "new");
  UniqueFd holder(::open(At("murvo.exe").c_str(), O_RDWR | O_CLOEXEC));
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(holder.get(), F_SETLK, &lock), 0);  // a process's lock, as the editor's
  int waits = 0;
  InputFile game(At("murvo.exe"), InputFile::Purpose::kChange, [&] {
    ++waits;
    fs::rename(dir_ / "replacement", dir_ / "murvo.exe");
    holder.Close();  // the other writer is done
  });
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(ByteString(InputFile(At("murvo.exe")).Read(1, 3)), "new");
  EXPECT_EQ(game.Read(1, 3), "new");
}

// A writer that takes no lock changed the file after the read: replacing it with what was
// read would undo that change.
TEST_F(FileAccess, AReplaceIsRefusedWhenTheFileChangedSinceItWasRead) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
  };
  const Case cases[] = {
      {"replaced",
       [](const std::string& path) {
         murvo::testing::WriteWholeFile(path + ".new", "theirs");
         fs::rename(path + ".new", path);
       }},
      {"written in place",
       [](const std::string& path) {
         UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
         ASSERT_EQ(::write(fd.get(), "!", 1), 1);
       }},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.what);
    WriteFileAtomically(At("murvo.exe"), "mine");
    const InputFile game(At("murvo.exe"), InputFile::Purpose::kChange);
    one.change(At("murvo.exe"));
    const ByteString theirs = ReadWholeFile(At("murvo.exe"));
    EXPECT_THROW(ReplaceWithPatches(At("murvo.exe"), game, {{1, "M"}}), ToolError);
    EXPECT_EQ(ReadWholeFile(At("murvo.exe")), theirs);
  }
}

TEST_F(FileAccess, NamesAreFoundWhateverTheirLetterCase) {
  WriteFileAtomically(At("MURVO.EXE"), "x");
  EXPECT_EQ(ResolveName(At("murvo.exe")), At("MURVO.EXE"));
  EXPECT_EQ(ResolveName(At("new.csv")), At("new.csv"));
  EXPECT_THROW(ResolveName("bad*name"), ToolError);
}

}  // namespace
}  // namespace murvo::tool

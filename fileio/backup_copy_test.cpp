/*
 * Runs MakeBackup on real files in the fixture's directory and checks what is on disk afterwards:
 * bytes, stat fields and the directory listing. Each test prepares its files first, makes the
 * backup, then compares. The listing is compared as a whole, so a stray working file would fail a
 * test as surely as a missing backup.
 */
#include "fileio/backup_copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using testing::TempDirTest;

class BackupCopyTest : public TempDirTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros only work in functions returning void. When stat
  // fails the test goes on with a zeroed struct.
  struct stat StatOf(const std::string& name) const {
    struct stat info {};
    EXPECT_EQ(::stat((dir_ / name).c_str(), &info), 0) << name << ": " << std::strerror(errno);
    return info;
  }
};

TEST_F(BackupCopyTest, KeepsContentsOwnerModeAndTimes) {
  // The length is given because the text holds a zero byte: 4 + 1 + 5 = 10. Measured as a C string
  // it would end after "game".
  MakeFile("murvo.exe", ByteString("game\0bytes", 10));
  const std::string path = (dir_ / "murvo.exe").string();
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // Access time first, then modification time, as utimensat takes them. The values differ so that
  // swapped times show up.
  const struct timespec times[2] = {{1000000000, 111}, {1200000000, 222}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  // Root can give the file to another owner, and the backup must keep that owner.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
  }

  const BackupOutcome outcome = MakeBackup({BackupKind::kSimple, "~"}, path);
  ASSERT_EQ(outcome.error, 0) << std::strerror(outcome.error);
  EXPECT_EQ(outcome.name, path + "~");
  // Looked at before anything reads the backup, which would set its access time.
  const struct stat original = StatOf("murvo.exe");
  const struct stat backup = StatOf("murvo.exe~");
  EXPECT_EQ(FileBytes("murvo.exe~"), ByteString("game\0bytes", 10));
  EXPECT_NE(backup.st_ino, original.st_ino) << "a copy, not a second name of the file";
  // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  EXPECT_EQ(backup.st_mode & 07777, 0640U);
  EXPECT_EQ(backup.st_mtim.tv_sec, 1200000000);
  EXPECT_EQ(backup.st_mtim.tv_nsec, 222);
  EXPECT_EQ(backup.st_atim.tv_sec, 1000000000);
  if (root) {
    EXPECT_EQ(backup.st_uid, 1234U);
    EXPECT_EQ(backup.st_gid, 5678U);
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"murvo.exe", "murvo.exe~"}));
}

TEST_F(BackupCopyTest, NumbersFollowOneAnother) {
  MakeFile("murvo.dat", "one");
  const std::string path = (dir_ / "murvo.dat").string();
  EXPECT_EQ(MakeBackup({BackupKind::kNumbered, "~"}, path).name, path + ".~1~");
  MakeFile("murvo.dat", "two");
  // The first call left .~1~ in the directory, so kExisting goes on numbering and takes 2 rather
  // than the plain suffix.
  EXPECT_EQ(MakeBackup({BackupKind::kExisting, "~"}, path).name, path + ".~2~");
  EXPECT_EQ(FileBytes("murvo.dat.~1~"), "one");
  EXPECT_EQ(FileBytes("murvo.dat.~2~"), "two");
}

TEST_F(BackupCopyTest, NothingToKeepMakesNoBackup) {
  EXPECT_EQ(MakeBackup({BackupKind::kSimple, "~"}, (dir_ / "missing").string()).name, "");
  EXPECT_EQ(MakeBackup({BackupKind::kNone, "~"}, (dir_ / "missing").string()).name, "");
  EXPECT_TRUE(Entries().empty());
}

// A backup that cannot be put in place leaves neither a half copy nor a changed file.
TEST_F(BackupCopyTest, FailedBackupLeavesNoTrace) {
  MakeFile("murvo.exe", "game");
  // A directory takes the backup's name: a regular file cannot be renamed over it, not even by
  // root, whom permission bits would not stop.
  ASSERT_EQ(::mkdir((dir_ / "murvo.exe~").c_str(), 0755), 0);
  const BackupOutcome outcome =
      MakeBackup({BackupKind::kSimple, "~"}, (dir_ / "murvo.exe").string());
  EXPECT_NE(outcome.error, 0);
  // The second name is the directory made above, not a backup.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"murvo.exe", "murvo.exe~"}));
  EXPECT_EQ(FileBytes("murvo.exe"), "game");
}

}  // namespace
}  // namespace murvo

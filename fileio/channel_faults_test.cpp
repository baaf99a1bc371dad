// Real faults of the platform, made for real: no mocks.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "fileio/channels.hpp"
#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using namespace murvo::testing;

using ChannelFaultsTest = TempDirTest;

// The directory must be found under the lower-case name too. If the lookup missed it, the open
// would create a new file beside it and succeed.
TEST_F(ChannelFaultsTest, DirectoryWhereTheFileShouldBe) {
  std::filesystem::create_directory(dir_ / "MURVO.EXE");
  ChannelTable channels;
  for (const char* name : {"murvo.exe", "MURVO.EXE", "."}) {
    EXPECT_TRUE(
        StopsAtCallerWith([&] { channels.OpenBinary(name, 1); }, failure::kPathFileAccessError))
        << name;
  }
  // A refused open leaves channel 1 free. The loop depends on that, since a channel still taken
  // would make the next round fail as already open instead.
  EXPECT_EQ(channels.OpenCount(), 0);
  EXPECT_EQ(CountOpenDescriptors(), descriptors_at_start_);
}

TEST_F(ChannelFaultsTest, MissingDirectoryOfThePath) {
  MakeFile("plain.bin", "x");
  ChannelTable channels;
  // The second name needs its backslashes read as separators, and the third uses a plain file as a
  // directory. ENOENT and ENOTDIR both map to the same failure number.
  for (const char* name :
       {"nowhere/murvo.dat", "nowhere\\deeper\\murvo.dat", "plain.bin/murvo.dat"}) {
    EXPECT_TRUE(StopsAtCallerWith([&] { channels.OpenBinary(name, 1); }, failure::kPathNotFound))
        << name;
  }
  EXPECT_EQ(channels.OpenCount(), 0);
  // No part of a missing path may be created on the way to the failure.
  EXPECT_EQ(Entries(), std::vector<std::string>{"plain.bin"});
  EXPECT_EQ(CountOpenDescriptors(), descriptors_at_start_);
}

// Writes to /dev/full fail with ENOSPC. At the write step that means a full disk; the same errno
// while creating a file maps to kTooManyFiles.
TEST_F(ChannelFaultsTest, DiskFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this machine has no /dev/full";
  ChannelTable channels;
  channels.OpenBinary("kept.bin", 1);
  channels.WriteAt(1, 1, "before");
  channels.OpenBinary("/dev/full", 2);
  EXPECT_TRUE(StopsAtCallerWith([&] { channels.WriteAt(2, 1, "lost"); }, failure::kDiskFull));
  // The failed write did not move the offset, so this one tries the same place again and must fail
  // the same way.
  EXPECT_TRUE(StopsAtCallerWith([&] { channels.WriteInt16LeNext(2, std::int16_t{7}); },
                                failure::kDiskFull));
  // CloseAll must not throw here: the failed writes were already reported, and the bytes on
  // channel 1 still have to reach their file.
  channels.CloseAll();
  EXPECT_EQ(channels.OpenCount(), 0);
  EXPECT_EQ(FileBytes("kept.bin"), "before");
  EXPECT_EQ(CountOpenDescriptors(), descriptors_at_start_);
}

// A running program cannot be written: Linux refuses it as a busy file.
TEST_F(ChannelFaultsTest, BusyExecutable) {
  ChannelTable channels;
  // The open may succeed or fail depending on the kernel, so it is tried directly first. A caught
  // failure is thrown again inside StopsAtCallerWith to get the same checks as elsewhere.
  try {
    channels.OpenBinary("/proc/self/exe", 1);
  } catch (const RunTimeFailure& stop) {
    EXPECT_TRUE(StopsAtCallerWith([&] { throw stop; }, failure::kPermissionDenied));
    EXPECT_EQ(channels.OpenCount(), 0);
    return;
  }
  channels.CloseAll();
  GTEST_SKIP() << "this kernel lets a running executable be opened for writing";
}

// Permission bits do not bind root, so the child gives up root before it opens anything.
bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  // The group ids go first, because a process that has given up user 0 may no longer change them.
  // Setting the real, effective and saved ids together leaves no way back to root.
  return ::setresgid(kNobody, kNobody, kNobody) == 0 && ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// Each mode runs in a child process, so giving up root there does not affect the test itself. The
// child's log holds what succeeded, followed by the report of the failure that stopped it.
TEST_F(ChannelFaultsTest, AccessTheFileAllows) {
  struct Case {
    std::filesystem::perms mode;
    const char* log;
    const char* bytes_after;
  };
  using std::filesystem::perms;
  const Case cases[] = {
      {perms::owner_read | perms::group_read | perms::others_read,
       "read keep\nstop 75 Path/File access error", "keep"},
      {perms::owner_write | perms::group_write | perms::others_write,
       "wrote\nstop 75 Path/File access error", "new!"},
      {perms::none, "stop 75 Path/File access error", "keep"},
  };
  // After giving up root the child counts as one of the others for this directory: it needs
  // execute permission to reach the file and read permission to list the names.
  std::filesystem::permissions(dir_, perms::owner_all | perms::group_read | perms::group_exec |
                                         perms::others_read | perms::others_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // A file left read-only by the case before could not be rewritten by an ordinary user, but it
    // can be removed, since that depends on the directory's permissions.
    std::filesystem::remove(dir_ / "file.bin");
    MakeFile("file.bin", "keep");
    std::filesystem::permissions(dir_ / "file.bin", c.mode);
    const ChildOutcome outcome = RunInChild([](ChannelTable& channels, std::string& log) {
      if (!DropPrivileges()) {
        log = "cannot drop privileges";
        return;
      }
      channels.OpenBinary("FILE.BIN", 1);
      ByteString buffer(4, '\0');
      // Each case does what its file allows, then what it does not.
      if (::access("file.bin", R_OK) == 0) {
        channels.ReadAt(1, 1, buffer);
        log += "read " + buffer + "\n";
        channels.WriteAt(1, 1, "lost");
      } else {
        channels.WriteAt(1, 1, "new!");
        log += "wrote\n";
        channels.ReadAt(1, 1, buffer);
      }
      // Reached only if the forbidden transfer went through; the added words then break the match
      // with the expected log.
      log += "no failure";
    });
    ASSERT_EQ(outcome.problem, "");
    if (outcome.log == "cannot drop privileges") GTEST_SKIP() << "cannot drop root privileges";
    EXPECT_TRUE(outcome.log.starts_with(c.log)) << outcome.log;
    EXPECT_NE(outcome.log.find("at address fileio/channel_faults_test.cpp:"), std::string::npos)
        << outcome.log;
    EXPECT_EQ(outcome.open_after_close_all, 0);
    EXPECT_EQ(FileBytes("file.bin"), c.bytes_after);
  }
}

TEST_F(ChannelFaultsTest, NoDescriptorLeft) {
#ifdef MURVO_SANITIZED_BUILD
  GTEST_SKIP() << "the sanitizers' runtime needs free descriptors to check a thrown failure";
#endif
  // The descriptor limit belongs to the whole process, so it is lowered and used up in a child.
  const ChildOutcome outcome = RunInChild([](ChannelTable& channels, std::string& log) {
    channels.OpenBinary("kept.bin", 1);
    channels.WriteAt(1, 1, "kept");
    // A low limit keeps the loop of dup calls short. Channel 1 is opened before it, so its file
    // already has a descriptor.
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
      log = "setrlimit failed";
      return;
    }
    while (::dup(0) >= 0) {
    }
    channels.OpenBinary("more.bin", 2);
    log = "opened";
  });
  ASSERT_EQ(outcome.problem, "");
  EXPECT_TRUE(
      outcome.log.starts_with("stop 75 Path/File access error in module CFGREAD  at "
                              "address fileio/channel_faults_test.cpp:"))
      << outcome.log;
  // Closing must still work with no descriptor free, and the bytes written earlier must survive.
  EXPECT_EQ(outcome.open_after_close_all, 0);
  EXPECT_EQ(Entries(), std::vector<std::string>{"kept.bin"});
  EXPECT_EQ(FileBytes("kept.bin"), "kept");
}

}  // namespace
}  // namespace murvo

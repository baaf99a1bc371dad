#include "fileio/channels.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using namespace murvo::testing;

using ChannelsTest = TempDirTest;

// Opening alone creates the file. No byte is written, so it must still be there with size 0 after
// the table is gone.
TEST_F(ChannelsTest, MissingFileIsCreatedEmptyAndStays) {
  {
    ChannelTable channels;
    channels.OpenBinary("murvo.dat", 1);
    EXPECT_TRUE(channels.IsOpen(1));
    EXPECT_EQ(channels.CurrentPosition(1), 1);
    channels.CloseAll();
    EXPECT_EQ(channels.OpenCount(), 0);
  }
  ASSERT_TRUE(Exists("murvo.dat"));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "murvo.dat"), 0u);
  EXPECT_EQ(CountOpenDescriptors(), descriptors_at_start_);
}

TEST_F(ChannelsTest, ReadMeetingTheEndFillsZerosAndStopsThere) {
  MakeFile("ten.bin", "0123456789");
  ChannelTable channels;
  channels.OpenBinary("ten.bin", 1);
  // Filled with 'x' so that the zeros checked below can only come from the read.
  ByteString four(4, 'x');
  channels.ReadAt(1, 9, four);
  EXPECT_EQ(four, ByteString("89\0\0", 4));
  // Positions 9 and 10 supply two of the four bytes, so the position stops at 11, just past the
  // end. The next read finds nothing and leaves it there.
  EXPECT_EQ(channels.CurrentPosition(1), 11);
  ByteString one(1, 'x');
  channels.ReadNext(1, one);
  EXPECT_EQ(one, ByteString(1, '\0'));
  EXPECT_EQ(channels.CurrentPosition(1), 11);
}

TEST_F(ChannelsTest, ReadPastTheEndKeepsThePositionAWriteThereGrows) {
  MakeFile("ten.bin", "0123456789");
  ChannelTable channels;
  channels.OpenBinary("ten.bin", 1);
  ByteString three(3, 'x');
  channels.ReadAt(1, 100, three);
  EXPECT_EQ(three, ByteString(3, '\0'));
  EXPECT_EQ(channels.CurrentPosition(1), 100);
  // The read left the position at 100, so the two bytes land at positions 100 and 101. The file
  // grows to 101 bytes, and the text begins at index 99.
  channels.WriteNext(1, "ab");
  EXPECT_EQ(channels.CurrentPosition(1), 102);
  channels.CloseAll();
  const ByteString bytes = FileBytes("ten.bin");
  ASSERT_EQ(bytes.size(), 101u);
  EXPECT_EQ(bytes.substr(0, 10), "0123456789");
  EXPECT_EQ(bytes.substr(99), "ab");
}

TEST_F(ChannelsTest, SixteenBitWriteIsLowByteFirst) {
  struct Case {
    std::int16_t value;
    ByteString bytes;
  };
  // The last value is 0x8000, whose low byte is zero; the explicit length keeps that NUL in the
  // expected bytes.
  const Case cases[] = {{0x1234, "\x34\x12"}, {-2, "\xFE\xFF"}, {-32768, ByteString("\0\x80", 2)}};
  for (const Case& c : cases) {
    // Starting without the file means that no bytes from the case before can stand in for a
    // missing write.
    std::filesystem::remove(dir_ / "murvo.dat");
    ChannelTable channels;
    channels.OpenBinary("murvo.dat", 1);
    channels.WriteInt16LeAt(1, 15, c.value);
    // Position 15 takes two bytes, which moves the channel to 17. The second write fills 17 and
    // 18, so the file has 18 bytes and both copies start at index 14.
    EXPECT_EQ(channels.CurrentPosition(1), 17);
    channels.WriteInt16LeNext(1, c.value);
    channels.CloseAll();
    const ByteString bytes = FileBytes("murvo.dat");
    ASSERT_EQ(bytes.size(), 18u) << c.value;
    EXPECT_EQ(bytes.substr(14), c.bytes + c.bytes) << c.value;
  }
}

TEST_F(ChannelsTest, OneByteReadPlacesTheFollowingWrites) {
  MakeFile("pal.bin", "abcdefgh");
  ChannelTable channels;
  channels.OpenBinary("pal.bin", 1);
  ByteString one(1, '\0');
  channels.ReadAt(1, 3, one);
  EXPECT_EQ(one, "c");
  // Reading position 3 leaves the channel at 4, so the three writes replace positions 4 to 6 and
  // leave "gh" alone.
  for (const char* byte : {"X", "Y", "Z"}) channels.WriteNext(1, byte);
  ByteString all(8, '\0');
  channels.ReadAt(1, 1, all);
  EXPECT_EQ(all, "abcXYZgh");
}

TEST_F(ChannelsTest, TwoChannelsOnOneFileSeeEachOthersWrites) {
  MakeFile("shared.bin", "....");
  ChannelTable channels;
  channels.OpenBinary("shared.bin", 1);
  // The upper-case name must reach the existing file rather than create a second one. The channels
  // keep separate offsets, yet a write through one is visible to the other at once, without a
  // flush or close between.
  channels.OpenBinary("SHARED.BIN", 2);
  channels.WriteAt(1, 2, "ab");
  ByteString seen(4, '\0');
  channels.ReadAt(2, 1, seen);
  EXPECT_EQ(seen, ".ab.");
  channels.WriteAt(2, 4, "z");
  channels.ReadAt(1, 1, seen);
  EXPECT_EQ(seen, ".abz");
  EXPECT_EQ(channels.OpenCount(), 2);
}

// The editor's writes take the lock that the tool's imports take, so that neither loses the
// other's change; a file it can only read is not locked.
TEST_F(ChannelsTest, AFileOpenForWritingIsLockedUntilItsChannelCloses) {
  if (!WritersAreLocked()) GTEST_SKIP() << "this platform takes no advisory locks";
  MakeFile("murvo.exe", "....");
  MakeFile("read_only.pal", "....");
  std::filesystem::permissions(dir_ / "read_only.pal", std::filesystem::perms::owner_read);
  ChannelTable channels;
  channels.OpenBinary("murvo.exe", 1);
  EXPECT_TRUE(IsLockedForWriting(dir_ / "murvo.exe"));
  if (!RunsAsRoot()) {  // root opens every file for writing
    channels.OpenBinary("read_only.pal", 2);
    EXPECT_FALSE(IsLockedForWriting(dir_ / "read_only.pal"));
  }
  channels.CloseChannel(1);
  EXPECT_FALSE(IsLockedForWriting(dir_ / "murvo.exe"));
}

// A backup reads the file it keeps; were it to open the file once more, closing that
// descriptor would end the process's lock on the file before the write that follows.
TEST_F(ChannelsTest, TheBackupBeforeTheFirstWriteKeepsTheLock) {
  if (!WritersAreLocked()) GTEST_SKIP() << "this platform takes no advisory locks";
  MakeFile("murvo.exe", "....");
  ChannelTable channels;
  channels.BackUpBeforeFirstWrite({BackupKind::kSimple, "~"});
  channels.OpenBinary("murvo.exe", 1);
  channels.WriteAt(1, 2, "x");
  EXPECT_EQ(FileBytes("murvo.exe~"), "....");
  EXPECT_TRUE(IsLockedForWriting(dir_ / "murvo.exe"));
}

// Empty transfers change nothing, not even the position that ReadAt and WriteAt name.
TEST_F(ChannelsTest, EmptyTransfersDoNothing) {
  MakeFile("data.bin", "0123");
  ChannelTable channels;
  channels.OpenBinary("data.bin", 1);
  ByteString one(1, '\0');
  channels.ReadAt(1, 2, one);
  ByteString empty;
  channels.ReadAt(1, 50, empty);
  channels.ReadNext(1, empty);
  channels.WriteAt(1, 60, "");
  channels.WriteNext(1, "");
  // Still 3 from the one-byte read at position 2; neither 50 nor 60 was taken over.
  EXPECT_EQ(channels.CurrentPosition(1), 3);
  channels.CloseAll();
  EXPECT_EQ(FileBytes("data.bin"), "0123");
}

TEST_F(ChannelsTest, PositionBelowOneFailsBeforeTheChannelIsLookedAt) {
  ChannelTable channels;
  channels.OpenBinary("data.bin", 1);
  for (const std::int32_t position : {0, -1, INT32_MIN}) {
    // Only channel 1 is open: 2 is free, while 0 and 256 are out of range. All four must give the
    // record number failure, which shows that the position is checked first. Size 0 shows that an
    // empty transfer does not skip that check.
    for (const int channel : {1, 2, 0, 256}) {
      for (const std::size_t size : {0u, 3u}) {
        SCOPED_TRACE(::testing::Message() << position << " " << channel << " " << size);
        ByteString buffer(size, 'x');
        EXPECT_TRUE(StopsAtCallerWith([&] { channels.ReadAt(channel, position, buffer); },
                                      failure::kBadRecordNumber));
        EXPECT_TRUE(
            StopsAtCallerWith([&] { channels.WriteAt(channel, position, ByteView(buffer)); },
                              failure::kBadRecordNumber));
      }
      EXPECT_TRUE(
          StopsAtCallerWith([&] { channels.WriteInt16LeAt(channel, position, std::int16_t{1}); },
                            failure::kBadRecordNumber));
    }
  }
  channels.CloseAll();
  EXPECT_EQ(FileBytes("data.bin"), "");
}

TEST_F(ChannelsTest, TransfersOnAChannelThatIsNotOpenFail) {
  ChannelTable channels;
  channels.OpenBinary("data.bin", 2);
  channels.CloseChannel(2);
  // Channel 1 was never opened, 2 was opened and closed again, and the others lie outside 1 to
  // 255. The position is valid throughout, so the channel is the only thing left to refuse.
  for (const int channel : {1, 2, 0, -1, 256, INT_MAX}) {
    SCOPED_TRACE(channel);
    // Size 0 matters here: the channel must be checked before an empty transfer returns early.
    for (const std::size_t size : {0u, 2u}) {
      ByteString buffer(size, 'x');
      EXPECT_TRUE(StopsAtCallerWith([&] { channels.ReadAt(channel, 1, buffer); },
                                    failure::kBadFileNameOrNumber));
      EXPECT_TRUE(StopsAtCallerWith([&] { channels.ReadNext(channel, buffer); },
                                    failure::kBadFileNameOrNumber));
      EXPECT_TRUE(StopsAtCallerWith([&] { channels.WriteAt(channel, 1, ByteView(buffer)); },
                                    failure::kBadFileNameOrNumber));
      EXPECT_TRUE(StopsAtCallerWith([&] { channels.WriteNext(channel, ByteView(buffer)); },
                                    failure::kBadFileNameOrNumber));
    }
    EXPECT_FALSE(channels.IsOpen(channel));
    channels.CloseChannel(channel);  // closing a free channel does nothing
  }
  EXPECT_EQ(FileBytes("data.bin"), "");
}

TEST_F(ChannelsTest, OpenRefusesEmptyNamesBadChannelsAndChannelsInUse) {
  ChannelTable channels;
  // 255 is the highest channel, so this open also proves that the upper bound is included.
  channels.OpenBinary("data.bin", 255);
  EXPECT_TRUE(
      StopsAtCallerWith([&] { channels.OpenBinary("", 1); }, failure::kBadFileNameOrNumber));
  for (const int channel : {0, -1, 256}) {
    EXPECT_TRUE(StopsAtCallerWith([&] { channels.OpenBinary("data.bin", channel); },
                                  failure::kBadFileNameOrNumber));
  }
  EXPECT_TRUE(
      StopsAtCallerWith([&] { channels.OpenBinary("other.bin", 255); }, failure::kFileAlreadyOpen));
  EXPECT_EQ(channels.OpenCount(), 1);
  // other.bin must be missing: the channel in use has to be noticed before the file is opened and
  // created.
  EXPECT_EQ(Entries(), std::vector<std::string>{"data.bin"});
}

// The position is a signed 32-bit offset, so the last byte that can be reached is at
// position 2147483647. The file is sparse: nothing but its last two bytes is stored.
TEST_F(ChannelsTest, NoTransferEndsBeyondTheLargestPosition) {
  ChannelTable channels;
  channels.OpenBinary("big.bin", 1);
  ByteString two(2, 'x');
  // Two bytes from position 2147483647 would end at 2147483648, one beyond the limit, while the
  // one-byte read further down just fits. That read finds no byte and must not make the file grow.
  EXPECT_TRUE(
      StopsAtCallerWith([&] { channels.ReadAt(1, INT32_MAX, two); }, failure::kBadRecordNumber));
  EXPECT_TRUE(
      StopsAtCallerWith([&] { channels.WriteAt(1, INT32_MAX, "ab"); }, failure::kBadRecordNumber));
  ByteString one(1, 'x');
  channels.ReadAt(1, INT32_MAX, one);
  EXPECT_EQ(one, ByteString(1, '\0'));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "big.bin"), 0u);

  // Fills the last two positions with 0x42 and 0x41, which read back as "BA". The current position
  // is then 2147483648, which only the 64-bit result can express, and the Next forms must refuse
  // to go on from there.
  channels.WriteInt16LeAt(1, INT32_MAX - 1, std::int16_t{0x4142});
  EXPECT_EQ(channels.CurrentPosition(1), std::int64_t{INT32_MAX} + 1);
  EXPECT_TRUE(StopsAtCallerWith([&] { channels.WriteNext(1, "c"); }, failure::kBadRecordNumber));
  EXPECT_TRUE(StopsAtCallerWith([&] { channels.ReadNext(1, one); }, failure::kBadRecordNumber));
  channels.ReadAt(1, INT32_MAX - 1, two);
  EXPECT_EQ(two, "BA");
  channels.CloseAll();
  EXPECT_EQ(std::filesystem::file_size(dir_ / "big.bin"), std::uintmax_t{INT32_MAX});
}

// The table goes out of scope without CloseAll, so its destructor has to release both descriptors
// and keep the bytes. "second" starts at position 3 of an empty file, hence the comparison from
// index 2.
TEST_F(ChannelsTest, EndingTheTableClosesEveryChannelAndKeepsTheBytes) {
  {
    ChannelTable channels;
    channels.OpenBinary("a.bin", 1);
    channels.OpenBinary("b.bin", 2);
    channels.WriteAt(1, 1, "first");
    channels.WriteAt(2, 3, "second");
  }
  EXPECT_EQ(CountOpenDescriptors(), descriptors_at_start_);
  EXPECT_EQ(FileBytes("a.bin"), "first");
  EXPECT_EQ(FileBytes("b.bin").substr(2), "second");
}

}  // namespace
}  // namespace murvo

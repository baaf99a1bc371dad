/*
 * Checks the file rules on small in-memory files: which positions stop with failure 63, what a
 * read past the end returns, and how a write beyond the end fills the gap. The stop cases also
 * compare the bytes afterwards, to show that a refused write left them alone.
 */
#include "fileio/memory_file.hpp"

#include <gtest/gtest.h>

#include <array>

#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using namespace std::string_literals;
using testing::StopsWith;

TEST(MemoryFileTest, PositionsBelowOneStopAsOnAChannel) {
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int.
  for (const std::int32_t position : {0, -1, -2147483647 - 1}) {
    MemoryFile file("abc");
    std::array<char, 2> buffer{};
    EXPECT_TRUE(StopsWith([&] { file.ReadAt(position, buffer); }, failure::kBadRecordNumber))
        << position;
    // Even an empty buffer does not excuse a bad position.
    EXPECT_TRUE(StopsWith([&] { file.ReadAt(position, {}); }, failure::kBadRecordNumber));
    EXPECT_TRUE(StopsWith([&] { file.WriteAt(position, "xy"); }, failure::kBadRecordNumber));
    EXPECT_TRUE(StopsWith([&] { file.HasByteAt(position); }, failure::kBadRecordNumber));
    EXPECT_EQ(file.bytes(), "abc") << position;
  }
}

TEST(MemoryFileTest, NothingEndsBeyondTheLastPosition) {
  MemoryFile file("abc");
  std::array<char, 2> two{};
  // The last position is itself allowed; the second byte is what would end beyond it.
  EXPECT_TRUE(StopsWith([&] { file.ReadAt(2147483647, two); }, failure::kBadRecordNumber));
  EXPECT_TRUE(StopsWith([&] { file.WriteAt(2147483647, "xy"); }, failure::kBadRecordNumber));
  EXPECT_EQ(file.bytes(), "abc");
}

TEST(MemoryFileTest, ReadsPastTheEndAreZeroAndMoveOnByWhatWasThere) {
  MemoryFile file("abcde");
  std::array<char, 4> buffer{'?', '?', '?', '?'};
  file.ReadAt(4, buffer);
  EXPECT_EQ(ByteView(buffer.data(), buffer.size()), "de\0\0"s);
  EXPECT_EQ(file.position(), 6);
  // Reading two bytes from 1 leaves the position at 3, so ReadNext must return "cd" and end at 5.
  file.ReadAt(1, std::span<char>(buffer.data(), 2));
  file.ReadNext(std::span<char>(buffer.data(), 2));
  EXPECT_EQ(ByteView(buffer.data(), 2), "cd");
  EXPECT_EQ(file.position(), 5);
}

TEST(MemoryFileTest, WritesPastTheEndMakeTheFileLonger) {
  MemoryFile file("ab");
  file.WriteAt(1, "X");
  // The file holds 2 bytes, so positions 3 and 4 become zeros and the length 6.
  file.WriteAt(5, "YZ");
  EXPECT_EQ(file.bytes(), "Xb\0\0YZ"s);
  EXPECT_TRUE(file.HasByteAt(6));
  EXPECT_FALSE(file.HasByteAt(7));
}

}  // namespace
}  // namespace murvo

/*
 * Drives the blood amount action from typed answer to stored bytes: each test prepares a murvo.dat
 * or leaves it absent, scripts the keys, runs the action and then looks at the file and, in some
 * tests, the screen. The keys have to be queued before the call, because the action reads its
 * answer inside it. The action counts positions from 1, so its position 15 is offset 14 here.
 */
#include "patches/blood_amount.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/console.hpp"
#include "fileio/failure.hpp"
#include "patches/test_rig.hpp"

namespace murvo {
namespace {

using testing::PatchTest;

const std::string kRefused = "Can't you read? It says 0 - 32767!";
const std::string kChanged = "Amount of blood changed";

// A murvo.dat whose every byte differs from its neighbours, so that a stray write shows.
ByteString Pattern(std::size_t size) {
  ByteString bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = AsChar(static_cast<std::uint8_t>(i * 7 + 3));
  return bytes;
}

// low and high are the bytes expected at offsets 14 and 15; a refused case does not use them.
struct AmountCase {
  std::string typed;
  bool accepted;
  std::uint8_t low;
  std::uint8_t high;
};

void PrintTo(const AmountCase& c, std::ostream* os) {
  *os << '"' << c.typed << '"';
}

class BloodAmount : public PatchTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(BloodAmount, WritesOnlyPositions15And16) {
  const AmountCase& c = GetParam();
  const ByteString before = Pattern(40);
  MakeFile("murvo.dat", before);
  keys_.TypeText(c.typed + "\r");
  ChangeBloodAmount(console_, channels_);

  ByteString expected = before;
  if (c.accepted) {
    expected[14] = AsChar(c.low);
    expected[15] = AsChar(c.high);
  }
  EXPECT_EQ(FileBytes("murvo.dat"), expected);
  // The two leading blanks are columns 1 and 2, left of where the fixture puts the cursor.
  const std::string answer_row = "  Amount of blood (0 - 32767): " + c.typed + " ";
  EXPECT_EQ(console_.screen().RowBytes(10).substr(0, answer_row.size()), answer_row);
  EXPECT_EQ(Row(11), c.accepted ? kChanged : kRefused);
  EXPECT_EQ(console_.cursor(), (ScreenPos{12, 1}));
  EXPECT_EQ(channels_.OpenCount(), 0);
  EXPECT_GE(keys_.Now(), PauseDuration(1));
}

// 300 is 1 * 256 + 44, so 44 is stored first and 1 after it; &H1FF is hexadecimal for 511, stored
// as 0xFF, 1. An empty answer counts as 0 and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Answers, BloodAmount,
    ::testing::Values(AmountCase{"0", true, 0, 0}, AmountCase{"32767", true, 0xFF, 0x7F},
                      AmountCase{"300", true, 44, 1}, AmountCase{"", true, 0, 0},
                      AmountCase{"&H1FF", true, 0xFF, 1}, AmountCase{"-1", false, 0, 0},
                      AmountCase{"-32768", false, 0, 0}));

TEST_F(PatchTest, BloodAmountMissingFileIsCreatedBeforeThePrompt) {
  keys_.TypeText("-5\r");
  ChangeBloodAmount(console_, channels_);
  // An empty result from FileBytes() could also mean a missing file, so existence is asserted
  // first.
  ASSERT_TRUE(Exists("murvo.dat"));
  EXPECT_EQ(FileBytes("murvo.dat"), "");

  std::filesystem::remove("murvo.dat");
  console_.MoveCursor(10, 3);
  keys_.TypeText("300\r");
  ChangeBloodAmount(console_, channels_);
  const ByteString bytes = FileBytes("murvo.dat");
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes.substr(14), "\x2c\x01");
}

TEST_F(PatchTest, BloodAmountShortFileGrowsTo16Bytes) {
  MakeFile("murvo.dat", "abcde");
  keys_.TypeText("258\r");
  ChangeBloodAmount(console_, channels_);
  const ByteString bytes = FileBytes("murvo.dat");
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes.substr(0, 5), "abcde");
  EXPECT_EQ(bytes.substr(14), "\x02\x01");
}

TEST_F(PatchTest, BloodAmountOverflowIsAskedAgain) {
  MakeFile("murvo.dat", Pattern(16));
  keys_.TypeText("32768\r7\r");
  ChangeBloodAmount(console_, channels_);
  // The length is given because the high byte of 7 is zero and would end the literal.
  EXPECT_EQ(FileBytes("murvo.dat").substr(14), std::string("\x07\x00", 2));
  EXPECT_EQ(Row(12), "Overflow");
  EXPECT_EQ(Row(13), "Redo from start");
  EXPECT_EQ(Row(15), kChanged);
}

TEST_F(PatchTest, BloodAmountBreakLeavesTheFileAsItWas) {
  MakeFile("murvo.dat", Pattern(16));
  keys_.TypeText("12\x03");
  // The stop comes while the data channel is open; the fixture's destructor closes it.
  EXPECT_THROW(ChangeBloodAmount(console_, channels_), BreakStop);
  EXPECT_EQ(FileBytes("murvo.dat"), Pattern(16));
}

}  // namespace
}  // namespace murvo

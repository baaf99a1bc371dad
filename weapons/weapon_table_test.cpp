/*
 * Checks positions, loading and writing against files in memory, and the apply question against a
 * real file in a scratch directory. Most files carry a byte pattern derived from the position, so
 * a value read from the wrong place differs from the expected slice. Bad positions are compared by
 * failure number, and the cases for writing also check that a refused file keeps its contents or
 * receives no writes.
 */
#include "weapons/weapon_table.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "console/test_devices.hpp"
#include "fileio/failure.hpp"
#include "weapons/fixture_files.hpp"
#include "weapons/memory_file.hpp"

namespace murvo {
namespace {

using namespace std::string_literals;
using testing::MemoryFile;

// The record of weapon 40 starts at 40 * 14 + 112233 = 112793, and its 14 bytes end here.
constexpr std::size_t kNameRecordsEnd = 112806;

// Every byte tells where it lies, so a value shows which positions it was read from.
ByteString PatternedFile(std::size_t length) {
  // Position p holds p % 251. As 251 is prime, the pattern does not fall into step with slot sizes
  // such as 2, 3, 4 or 14.
  ByteString bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i)
    bytes[i] = AsChar(static_cast<std::uint8_t>((i + 1) % 251));
  return bytes;
}

// Takes a 1-based position as the file calls do, hence the - 1.
ByteString Slice(const ByteString& file, std::int64_t position, std::size_t length) {
  return file.substr(static_cast<std::size_t>(position - 1), length);
}

FieldTable Fields(std::vector<FieldDescriptor> fields) {
  FieldTable table;
  // The size has to be read before the vector is moved from.
  table.fieldCount = static_cast<int>(fields.size());
  table.fields = std::move(fields);
  return table;
}

// Gives 0 when the step runs through, which the case tables use for "no failure".
int FailureOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunTimeFailure& failure) {
    return failure.number();
  }
  return 0;
}

TEST(WeaponTableTest, ReadsEachValueAndNameFromItsSlot) {
  const ByteString exe = PatternedFile(kNameRecordsEnd);
  // Flag starts at 1 * 2 - 1 = 1, the lowest valid position. Gap has no bytes, and Name is placed
  // exactly on the name records, so both ways of reading must agree.
  const FieldTable fields = Fields(
      {{"Ammo", 500, 2}, {"Flag", -1, 2}, {"Gap", 7, 0}, {"Odd", 900, 3}, {"Name", 112233, 14}});
  MemoryFile file(exe);
  const WeaponTable table = ReadWeaponTable(file, fields);

  EXPECT_EQ(table.Value(1, 1), Slice(exe, 502, 2));
  // Weapon 40's slot is at 40 * 2 + 500 = 580.
  EXPECT_EQ(table.Value(1, 40), Slice(exe, 580, 2));
  EXPECT_EQ(table.Value(2, 1), Slice(exe, 1, 2));
  EXPECT_EQ(table.Value(3, 20), "");
  EXPECT_EQ(table.Value(4, 2), Slice(exe, 906, 3));
  EXPECT_EQ(table.Name(1), Slice(exe, 112247, 14));
  EXPECT_EQ(table.Name(40), Slice(exe, 112793, 14));
  EXPECT_EQ(table.Value(5, 40), table.Name(40));
  // One positioned read for every value, the empty ones included, and one for every name.
  EXPECT_EQ(file.positioned_reads(), 40 * 6);
}

TEST(WeaponTableTest, WithoutFieldsOnlyTheNamesAreRead) {
  for (const int count : {-1, 0}) {
    FieldTable fields;
    fields.fieldCount = count;
    MemoryFile file;  // empty, as a missing game executable is created
    const WeaponTable table = ReadWeaponTable(file, fields);
    EXPECT_EQ(file.positioned_reads(), 40);
    // The file has no bytes, so the name is nothing but the zero filling of the read.
    EXPECT_EQ(table.Name(7), ByteString(14, '\0'));
  }
}

TEST(WeaponTableTest, PositionsAreExactBeyondTwentyFourBits) {
  // 16777217 needs 25 bits, so arithmetic in 32-bit floats would lose its last digit.
  EXPECT_EQ(ValuePosition({"", 16777217, 1}, 1), 16777218);
  EXPECT_EQ(ValuePosition({"", 2147483647, 255}, 40), 2147483647LL + 10200);
  // The lowest 32-bit number is spelled as a difference because 2147483648 does not fit an int
  // before the minus is applied.
  EXPECT_EQ(ValuePosition({"", -2147483647 - 1, 255}, 40), -2147483648LL + 10200);
}

TEST(WeaponTableTest, FirstBadPositionInLoadOrderStopsTheLoad) {
  struct Case {
    const char* what;
    std::vector<FieldDescriptor> fields;
    int failure;
  };
  // Loading takes all fields of weapon 1 before weapon 2, so with two bad fields the first in the
  // table decides the failure. Offset -2 with size 2 gives position 0, which is refused; offset -1
  // gives 1, which is accepted.
  const Case cases[] = {
      {"size 0, offset 0", {{"", 0, 0}}, failure::kBadRecordNumber},
      {"size 0, offset 1", {{"", 1, 0}}, 0},
      {"all-zero entry of a cut file", {{"A", 10, 1}, {}}, failure::kBadRecordNumber},
      {"weapon 1 below position 1", {{"", -2, 2}}, failure::kBadRecordNumber},
      {"weapon 1 at position 1", {{"", -1, 2}}, 0},
      {"past the largest position", {{"", 2147483647, 1}}, failure::kOverflow},
      {"overflow before a bad field", {{"", 2147483647, 1}, {"", 0, 0}}, failure::kOverflow},
      {"bad field before an overflow",
       {{"", 0, 0}, {"", 2147483647, 1}},
       failure::kBadRecordNumber},
      // Good for weapon 1, bad from weapon 2 on: the load still stops.
      {"overflow at weapon 2", {{"", 2147483647 - 2, 1}}, failure::kOverflow},
  };
  for (const Case& c : cases) {
    // An empty file is enough, since reads past the end are zero-filled and just the positions can
    // fail.
    MemoryFile file;
    const FieldTable fields = Fields(c.fields);
    EXPECT_EQ(FailureOf([&] { ReadWeaponTable(file, fields); }), c.failure) << c.what;
  }
}

class WriteTest : public ::testing::Test {
 protected:
  const ByteString exe_ = PatternedFile(kNameRecordsEnd);
};

TEST_F(WriteTest, UnchangedTableWritesTheSameBytes) {
  const FieldTable fields = Fields(
      {{"Ammo", 500, 2}, {"Power", 2000, 4}, {"Gap", 7, 0}, {"Odd", 900, 3}, {"Name", 112233, 14}});
  MemoryFile file(exe_);
  const WeaponTable table = ReadWeaponTable(file, fields);
  ASSERT_TRUE(WriteWeaponTable(file, fields, table));
  EXPECT_EQ(file.bytes(), exe_);
  // Five fields for 40 weapons; the writes of the empty Gap are counted too.
  EXPECT_EQ(file.writes().size(), 40u * 5);
}

TEST_F(WriteTest, LaterWriteDecidesOverlappingBytesAndNamesStay) {
  // The offsets differ by one and the slots are two bytes wide, so B's first byte falls on A's
  // second, and B's second on the next weapon's A.
  const FieldTable fields = Fields({{"A", 100, 2}, {"B", 101, 2}});
  MemoryFile file(exe_);
  WeaponTable table = ReadWeaponTable(file, fields);
  table.Value(1, 1) = "\x11\x12";  // positions 102, 103
  table.Value(2, 1) = "\x21\x22";  // positions 103, 104
  table.Value(1, 2) = "\x31\x32";  // positions 104, 105
  table.Name(3) =
      "\x05"
      "XXXXX\0\0\0\0\0\0\0\0"s;
  ASSERT_TRUE(WriteWeaponTable(file, fields, table));
  // Weapon 2's B, written last, puts back what it was loaded with over A's second byte.
  EXPECT_EQ(Slice(file.bytes(), 102, 4), "\x11\x21\x31" + Slice(exe_, 105, 1));
  // The record of weapon 3 is at 3 * 14 + 112233 = 112275. Its changed name stays in the table and
  // does not reach the file.
  EXPECT_EQ(Slice(file.bytes(), 112275, 14), Slice(exe_, 112275, 14));
}

TEST_F(WriteTest, FileThatDoesNotHoldEverySlotIsLeftAlone) {
  struct Case {
    std::vector<FieldDescriptor> fields;
    std::size_t length;
    bool written;
  };
  // Even without fields the file must reach the end of the name records, and one byte less is
  // refused. The empty Gap at 300000 does not raise that limit.
  const Case cases[] = {
      {{}, kNameRecordsEnd, true},
      {{}, kNameRecordsEnd - 1, false},
      {{}, 0, false},
      // The last slot of a field is weapon 40's: 40 * 4 + 200000 + 3.
      {{{"P", 200000, 4}}, 200163, true},
      {{{"P", 200000, 4}}, 200162, false},
      {{{"Gap", 300000, 0}}, kNameRecordsEnd, true},
  };
  for (const Case& c : cases) {
    const FieldTable fields = Fields(c.fields);
    MemoryFile file(PatternedFile(c.length));
    const WeaponTable table = ReadWeaponTable(file, fields);
    EXPECT_EQ(WriteWeaponTable(file, fields, table), c.written) << c.length;
    if (!c.written) {
      EXPECT_TRUE(file.writes().empty());
    }
    // Neither outcome may change the length: a refusal writes nothing, and an accepted table lies
    // wholly inside the file.
    EXPECT_EQ(file.bytes().size(), c.length);
  }
}

// The apply question and what follows it, with murvo.exe in a scratch directory.
class ApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteWholeFile(ByteString(kGameFileName), exe_);
    weapons_ = LoadWeaponTable(channels_, fields_);
    // Changed after loading, so the table differs from the file and a write can be seen.
    weapons_.Value(1, 3) = "\x34\x12";
    console_.MoveCursor(23, 1);
  }
  ByteString Exe() const { return testing::ReadWholeFile(ByteString(kGameFileName)); }
  void Answer(std::string_view typed) {
    keys_.TypeText(typed).Type(kKeyEnter);
    ApplyWeaponTable(console_, channels_, fields_, weapons_);
  }
  ByteString Row(int row) const { return murvo::testing::RowText(console_.screen(), row); }

  // Declared first, so it is made before the other members and destroyed after them; the game file
  // is opened by bare name in this directory.
  testing::ScratchDirectory scratch_;
  const ByteString exe_ = PatternedFile(kNameRecordsEnd);
  const FieldTable fields_ = Fields({{"Ammo", 500, 2}, {"Name", 112233, 14}});
  ChannelTable channels_;
  murvo::testing::ScriptedKeys keys_;
  murvo::testing::RecordingDisplay display_;
  Console console_{keys_, display_};
  WeaponTable weapons_;
};

TEST_F(ApplyTest, OnlyASingleYApplies) {
  for (const char* answer : {"yes", "n", "N", "YY", ""}) {
    Answer(answer);
    EXPECT_EQ(Exe(), exe_) << answer;
    // The scripted clock still stands at 0, so no pause was taken.
    EXPECT_EQ(keys_.Now().count(), 0) << "no pause after " << answer;
    // No channel is left open, whatever the answer.
    EXPECT_EQ(channels_.OpenCount(), 0);
  }
}

TEST_F(ApplyTest, YesWritesTheTableAndSaysSo) {
  for (const char* answer : {"y", "Y"}) {
    Answer(answer);
    ByteString expected = exe_;
    // Index 505 is position 506, from 3 * 2 + 500.
    expected.replace(505, 2, "\x34\x12");  // weapon 3 at positions 506, 507
    EXPECT_EQ(Exe(), expected) << answer;
    // The message goes on row 24, whose newline scrolls the screen up by one.
    EXPECT_EQ(Row(22), ByteString(kApplyQuestion) + answer);
    EXPECT_EQ(Row(23), kAppliedMessage);
    EXPECT_EQ(channels_.OpenCount(), 0);
    // Back to row 23, so the second answer leaves its lines on the same rows as the first.
    console_.MoveCursor(23, 1);
  }
  // The clock runs on over both rounds, so two pauses add up.
  EXPECT_GE(keys_.Now(), 2 * PauseDuration(1));
}

TEST_F(ApplyTest, ShortExecutableIsRefusedWithAMessage) {
  const ByteString short_exe = exe_.substr(0, 1000);
  // The table was loaded from the full file in SetUp; the shortened one is met first when
  // applying. Its 1000 bytes would hold the Ammo slots but not the name records, so the whole
  // table is refused.
  testing::WriteWholeFile(ByteString(kGameFileName), short_exe);
  Answer("y");
  EXPECT_EQ(Exe(), short_exe);
  EXPECT_EQ(Row(23), kTooShortMessage);
  EXPECT_GE(keys_.Now(), PauseDuration(1));
}

}  // namespace
}  // namespace murvo

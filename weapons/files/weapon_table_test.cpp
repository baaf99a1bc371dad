/*
 * Checks where weapon values and name records lie and how they are loaded and written back. Loaded
 * values are compared with slices of a file whose bytes follow from their positions, so a value
 * read a few bytes off shows at once. Bad placements are tried through the load, PlacementOf and
 * MissingSlots. The write tests load a table, keep or change it, write it to the same CountingFile
 * and then look at the file's bytes and its list of writes.
 */
#include "weapons/files/weapon_table.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"
#include "weapons/files/test_fixtures.hpp"

namespace murvo {
namespace {

using namespace std::string_literals;
using testing::CountingFile;
using testing::Fields;
using testing::PatternedFile;

// Weapon 40's record starts at 14 * 40 + 112233 = 112793, and its 14th byte is this one.
constexpr std::size_t kNameRecordsEnd = 112806;

// Positions count from 1, so position 502 is index 501.
ByteString Slice(const ByteString& file, std::int64_t position, std::size_t length) {
  return file.substr(static_cast<std::size_t>(position - 1), length);
}

TEST(WeaponTableTest, ReadsEachValueAndNameFromItsSlot) {
  const ByteString exe = PatternedFile(kNameRecordsEnd);
  // By weapon * size + offset, Ammo's values start at 502 to 580 in steps of 2, Flag's first one
  // lies on byte 1 despite the offset of -1, and Name falls on the name records themselves: 14 +
  // 112233 = 112247.
  const FieldTable fields = Fields(
      {{"Ammo", 500, 2}, {"Flag", -1, 2}, {"Gap", 7, 0}, {"Odd", 900, 3}, {"Name", 112233, 14}});
  CountingFile file(exe);
  const WeaponTable table = ReadWeaponTable(file, fields);

  EXPECT_EQ(table.Value(1, 1), Slice(exe, 502, 2));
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
  // Neither count may let the field loop run; the 40 reads are the name records.
  for (const int count : {-1, 0}) {
    FieldTable fields;
    fields.fieldCount = count;
    CountingFile file;  // empty, as a missing game executable is created
    const WeaponTable table = ReadWeaponTable(file, fields);
    EXPECT_EQ(file.positioned_reads(), 40);
    // The record lies past the end of the empty file and still comes back at full width, as NULs.
    EXPECT_EQ(table.Name(7), ByteString(14, '\0'));
  }
}

TEST(WeaponTableTest, PositionsAreExactBeyondTwentyFourBits) {
  EXPECT_EQ(ValuePosition({"", 16777217, 1}, 1), 16777218);
  // 40 * 255 = 10200 goes past the largest 32-bit number, so the sum must be made in 64 bits.
  // ValuePosition leaves the refusal to CheckedPosition.
  EXPECT_EQ(ValuePosition({"", 2147483647, 255}, 40), 2147483647LL + 10200);
  EXPECT_EQ(ValuePosition({"", -2147483647 - 1, 255}, 40), -2147483648LL + 10200);
}

TEST(WeaponTableTest, FirstBadPositionInLoadOrderStopsTheLoad) {
  struct Case {
    const char* what;
    std::vector<FieldDescriptor> fields;
    // 0 when the load goes through.
    int failure;
  };
  // Weapon 1 decides the low edge: offset -2 with size 2 gives position 0 and stops, -1 gives 1
  // and loads. Size 0 is checked as well, so offset 0 stops although no byte would be read. Where
  // both fields are bad they fail at weapon 1 already, so the first in the table decides the code.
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
    CountingFile file;
    const FieldTable fields = Fields(c.fields);
    if (c.failure == 0) {
      EXPECT_NO_THROW(ReadWeaponTable(file, fields)) << c.what;
    } else {
      EXPECT_TRUE(testing::StopsWith([&] { ReadWeaponTable(file, fields); }, c.failure)) << c.what;
    }
    // The placement rule that the tool checks by tells the same for a field alone.
    if (c.fields.size() == 1) {
      const SlotPlacement expected = c.failure == 0 ? SlotPlacement::kValid
                                     : c.failure == failure::kOverflow
                                         ? SlotPlacement::kBeyondTheLastPosition
                                         : SlotPlacement::kBeforeTheFile;
      EXPECT_EQ(PlacementOf(c.fields.front()), expected) << c.what;
    }
  }
}

TEST(WeaponTableTest, SlotsRunFromWeaponOneToWeaponForty) {
  EXPECT_EQ(SlotsOf({"", 200000, 4}).first, 200004);
  EXPECT_EQ(SlotsOf({"", 200000, 4}).last, 200163);
  // Size 0 gives first 300000 and last 299999, the form of an empty extent.
  EXPECT_LT(SlotsOf({"", 300000, 0}).last, SlotsOf({"", 300000, 0}).first);
  EXPECT_EQ(NameRecordSlots().first, 112247);
  EXPECT_EQ(NameRecordSlots().last, std::int64_t{kNameRecordsEnd});
}

TEST(WeaponTableTest, MissingSlotsAreNamedInLoadOrder) {
  struct Case {
    std::vector<FieldDescriptor> fields;
    std::int64_t file_size;
    std::vector<int> missing;  // field numbers; 0 for the name records
  };
  // Q ends at 181 and the names at 112806, both within 200162 bytes, so only P and R, which lies
  // at 300001 to 300040, are missing. Before puts weapon 1 at -2 and After puts weapon 40 at
  // 2147483680; both ends fit the file size given, so it is the placement rule that reports them.
  const Case cases[] = {
      {{}, kNameRecordsEnd, {}},
      {{}, kNameRecordsEnd - 1, {0}},
      // Weapon 40's value of "P" ends at 40 * 4 + 200000 + 3.
      {{{"P", 200000, 4}}, 200163, {}},
      {{{"P", 200000, 4}}, 200162, {1}},
      {{{"P", 200000, 4}, {"Q", 100, 2}, {"R", 300000, 1}}, 200162, {1, 3}},
      // A field of size 0 takes no bytes, wherever it lies; one at no valid position is
      // missing from any file, however long.
      {{{"Gap", 300000, 0}}, kNameRecordsEnd, {}},
      {{{"Before", -4, 2}, {"After", 2147483600, 2}}, 1LL << 40, {1, 2}},
      {{{"P", 200000, 4}}, 0, {1, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int> missing;
    for (const MissingSlot& slot : MissingSlots(Fields(c.fields), c.file_size)) {
      // Kept in the order reported, so the comparison below checks the order too.
      missing.push_back(slot.field);
    }
    EXPECT_EQ(missing, c.missing) << c.file_size;
  }
  const std::vector<MissingSlot> names = MissingSlots(Fields({}), 0);
  ASSERT_EQ(names.size(), 1U);
  EXPECT_EQ(names[0].slots.first, 112247);
  EXPECT_EQ(names[0].slots.last, 112806);
}

class WriteTest : public ::testing::Test {
 protected:
  // CountingFile takes its bytes by value, so writes change its own copy and exe_ stays as the
  // state to compare with.
  const ByteString exe_ = PatternedFile(kNameRecordsEnd);
};

TEST_F(WriteTest, UnchangedTableWritesTheSameBytes) {
  const FieldTable fields = Fields(
      {{"Ammo", 500, 2}, {"Power", 2000, 4}, {"Gap", 7, 0}, {"Odd", 900, 3}, {"Name", 112233, 14}});
  CountingFile file(exe_);
  const WeaponTable table = ReadWeaponTable(file, fields);
  ASSERT_TRUE(WriteWeaponTable(file, fields, table));
  EXPECT_EQ(file.bytes(), exe_);
  // One write for each of the 5 fields and 40 weapons, the empty Gap values included; the name
  // records add none.
  EXPECT_EQ(file.writes().size(), 40u * 5);
}

TEST_F(WriteTest, LaterWriteDecidesOverlappingBytesAndNamesStay) {
  const FieldTable fields = Fields({{"A", 100, 2}, {"B", 101, 2}});
  CountingFile file(exe_);
  WeaponTable table = ReadWeaponTable(file, fields);
  table.Value(1, 1) = "\x11\x12";  // positions 102, 103
  table.Value(2, 1) = "\x21\x22";  // positions 103, 104
  table.Value(1, 2) = "\x31\x32";  // positions 104, 105
  table.Name(3) =
      "\x05"
      "XXXXX\0\0\0\0\0\0\0\0"s;
  // The order is A and B of weapon 1, then A and B of weapon 2. Position 103 gets 12 and then 21,
  // 104 gets 22 and then 31, and 105 gets 32 and then the byte it was loaded with.
  ASSERT_TRUE(WriteWeaponTable(file, fields, table));
  // Weapon 2's B, written last, puts back what it was loaded with over A's second byte.
  EXPECT_EQ(Slice(file.bytes(), 102, 4), "\x11\x21\x31" + Slice(exe_, 105, 1));
  // Name(3) was changed above, but its record at 14 * 3 + 112233 = 112275 keeps the file's bytes.
  EXPECT_EQ(Slice(file.bytes(), 112275, 14), Slice(exe_, 112275, 14));
}

TEST_F(WriteTest, FileThatDoesNotHoldEverySlotIsLeftAlone) {
  struct Case {
    std::vector<FieldDescriptor> fields;
    std::size_t length;
    bool written;
  };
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
    CountingFile file(PatternedFile(c.length));
    // The load goes through on the short and empty files too, so the refusal has to come from
    // WriteWeaponTable.
    const WeaponTable table = ReadWeaponTable(file, fields);
    EXPECT_EQ(WriteWeaponTable(file, fields, table), c.written) << c.length;
    if (!c.written) {
      EXPECT_TRUE(file.writes().empty());
    }
    // An accepted write stays within the file and a refused one adds nothing, so the length holds
    // either way.
    EXPECT_EQ(file.bytes().size(), c.length);
  }
}

}  // namespace
}  // namespace murvo

/*
 * Checks how a field description file's bytes become a FieldTable. Most tests build the bytes in
 * memory and hand them to ReadFieldTable, either through Read or through a CountingFile that also
 * tells how far the reading went. The last two go through LoadFieldTable and a file on disk, with
 * a scratch directory set up before the file is touched.
 */
#include "weapons/files/field_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fileio/test_files.hpp"
#include "weapons/files/test_fixtures.hpp"

namespace murvo {
namespace {

using namespace std::string_literals;
using testing::CountingFile;
using testing::FieldFileBytes;

FieldTable Read(ByteString bytes) {
  CountingFile file(std::move(bytes));
  return ReadFieldTable(file);
}

// Encoded, the entries take 9, 12 and 10 bytes: a length byte, the name, four offset bytes and a
// size byte. The test of the cut file counts on these lengths.
const std::vector<FieldDescriptor> kThreeFields = {
    {"ABC", 500, 2}, {"Damage", 70000, 1}, {"Name", 112233, 14}};

TEST(FieldTableTest, CountByteAnnouncesOneEntryFewer) {
  struct Case {
    std::uint8_t count_byte;
    int field_count;
    std::size_t loaded;
  };
  // The file holds three entries in every case, so the count byte alone must end the reading: 2
  // loads only the first, 1 and 0 load none.
  for (const Case c : {Case{0, -1, 0}, Case{1, 0, 0}, Case{2, 1, 1}, Case{4, 3, 3}}) {
    CountingFile file(FieldFileBytes(kThreeFields, c.count_byte));
    const FieldTable table = ReadFieldTable(file);
    EXPECT_EQ(table.fieldCount, c.field_count) << int(c.count_byte);
    ASSERT_EQ(table.fields.size(), c.loaded);
    EXPECT_TRUE(std::equal(table.fields.begin(), table.fields.end(), kThreeFields.begin()));
    // Only ReadAt raises this counter, so the entries have to come through ReadNext.
    EXPECT_EQ(file.positioned_reads(), 1);
    if (c.loaded == 0) {
      EXPECT_EQ(file.furthest_read(), 12) << "read behind the count byte";
    }
  }
}

TEST(FieldTableTest, TitleAndTrailingBytesChangeNothing) {
  ByteString other = FieldFileBytes(kThreeFields);
  // The replacement is 11 bytes long like the title, so the count byte stays at position 12. The s
  // suffix keeps the NUL inside it.
  other.replace(0, 11, "\xFF\x00 anything"s);
  other += "trailing bytes that no entry announces";
  EXPECT_EQ(Read(other).fields, Read(FieldFileBytes(kThreeFields)).fields);
}

TEST(FieldTableTest, DecodesEmptyNamesAndSignedOffsets) {
  // The last literal is split after its length byte because A, B and C are hex digits and would be
  // drawn into the escape.
  const ByteString entries =
      "\x00\xF4\x01\x00\x00\x02"s    // no name: the offset follows the length at once
      "\x01X\xFF\xFF\xFF\xFF\x01"s   // -1
      "\x02YZ\x00\x00\x00\x80\x04"s  // the most negative offset
      "\x03"
      "ABC\xF4\x01\x00\x00\x02"s;  // the nine-byte example entry
  const FieldTable table = Read("0123456789A\x05"s + entries);
  ASSERT_EQ(table.fieldCount, 4);
  EXPECT_EQ(table.Field(1), (FieldDescriptor{"", 500, 2}));
  EXPECT_EQ(table.Field(2), (FieldDescriptor{"X", -1, 1}));
  EXPECT_EQ(table.Field(3), (FieldDescriptor{"YZ", -2147483647 - 1, 4}));
  EXPECT_EQ(table.Field(4), (FieldDescriptor{"ABC", 500, 2}));
}

TEST(FieldTableTest, FileCutShortReadsAsZeroBytes) {
  // Twelve bytes: the one announced entry lies wholly past the end.
  EXPECT_EQ(Read("0123456789A\x02"s).fields, std::vector<FieldDescriptor>{{}});
  // Cut inside the offset of the second entry: its low bytes stay, its size reads as 0.
  const ByteString cut = FieldFileBytes(kThreeFields).substr(0, 12 + 9 + 1 + 6 + 2);
  const FieldTable table = Read(cut);
  // 70000 is 0x00011170, stored as 70 11 01 00. The cut keeps 70 11, so the offset reads as
  // 0x1170, which is 4464.
  EXPECT_EQ(table.Field(2), (FieldDescriptor{"Damage", 70000 & 0xFFFF, 0}));
  EXPECT_EQ(table.Field(3), FieldDescriptor{});
  // Shorter than the count byte: as good as empty.
  EXPECT_EQ(Read("short").fieldCount, -1);
}

TEST(FieldTableTest, LargeCountBytesReadEveryAnnouncedEntry) {
  // 254 entries make the count byte 255, the most it can announce.
  for (const int count : {155, 254}) {
    std::vector<FieldDescriptor> fields;
    fields.reserve(count);
    for (int i = 0; i < count; ++i) {
      fields.push_back({"F" + std::to_string(i), 1000 + i, static_cast<std::uint8_t>(i % 5)});
    }
    const FieldTable table = Read(FieldFileBytes(fields));
    EXPECT_EQ(table.fieldCount, count);
    EXPECT_EQ(table.fields, fields);
  }
}

TEST(FieldTableTest, MissingFileIsCreatedEmptyAndReadsAsEmpty) {
  testing::ScratchDirectory scratch;
  ChannelTable channels;
  // The first visit creates the file; the second finds it there with length 0 and must give the
  // same result.
  for (int visit = 1; visit <= 2; ++visit) {
    const FieldTable table = LoadFieldTable(channels);
    EXPECT_EQ(table.fieldCount, -1);
    EXPECT_FALSE(channels.IsOpen(1));
    ASSERT_TRUE(std::filesystem::exists(kFieldFileName));
    EXPECT_EQ(std::filesystem::file_size(kFieldFileName), 0u);
  }
}

TEST(FieldTableTest, LoadsFromTheFileOnChannelOne) {
  testing::ScratchDirectory scratch;
  testing::WriteWholeFile(ByteString(kFieldFileName), FieldFileBytes(kThreeFields));
  ChannelTable channels;
  const FieldTable table = LoadFieldTable(channels);
  EXPECT_EQ(table.fields, kThreeFields);
  EXPECT_EQ(channels.OpenCount(), 0);
}

}  // namespace
}  // namespace murvo

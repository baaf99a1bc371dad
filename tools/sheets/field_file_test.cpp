/*
 * Checks the byte layout of a field description file, the way there and back through bytes and
 * CSV, and the wording of notes and errors. Most cases are one small file of 21 bytes, cut,
 * extended or altered, so that each shows one effect.
 */
#include "tools/sheets/field_file.hpp"

#include <gtest/gtest.h>

#include "tools/text/tool_error.hpp"

namespace murvo::tool {
namespace {

// The awkward entries: an empty name, the lowest offset, the largest size, and a name with a NUL,
// a comma, quotes, a backslash and a byte above ASCII. The length 11 is given because the NUL
// would otherwise end the name.
const std::vector<FieldDescriptor> kFields = {
    {"ABC", 500, 2},
    {"", -1, 1},
    {ByteString("Nul\0,\"q\"\\ \x92", 11), INT32_MIN, 255},
    {"Name", 112233, 14},
};

std::string ErrorOf(std::string_view csv) {
  try {
    FieldTableFromCsv(csv, "in.csv");
  } catch (const ToolError& error) {
    return error.what();
  }
  // Empty when nothing was thrown, so a test looking for a message part fails if the mistake was
  // accepted.
  return {};
}

TEST(FieldFile, EncodesEntriesBackToBackBehindTheMarkAndCount) {
  const ByteString bytes = EncodeFieldFile({{"ABC", 500, 2}});
  // One entry gives count byte 2; then come name length 3, the name, 500 as F4 01 00 00 and size
  // 2. The literal is split because "\x03ABC" would be read as one long hex number.
  EXPECT_EQ(bytes, ByteString("MVED-FIELDS\x02\x03"
                              "ABC\xF4\x01\x00\x00\x02",
                              21));
  EXPECT_EQ(EncodeFieldFile({}), "MVED-FIELDS\x01");
}

TEST(FieldFile, DecodeThenEncodeGivesTheSameBytes) {
  const ByteString bytes = EncodeFieldFile(kFields);
  const DecodedFieldFile decoded = DecodeFieldFile(bytes);
  EXPECT_EQ(decoded.table.fields, kFields);
  EXPECT_TRUE(decoded.differences.empty());
  EXPECT_EQ(EncodeFieldFile(FieldTableFromCsv(FieldTableToCsv(decoded.table.fields), "x")), bytes);
}

TEST(FieldFile, TellsWhyAFileWouldNotComeBackTheSame) {
  const ByteString ours = EncodeFieldFile({{"ABC", 500, 2}});
  struct Case {
    ByteString bytes;
    std::string note;
  };
  const Case cases[] = {
      {"Some title!" + ours.substr(11), "bytes 1-11"},
      {ours + "tail", "4 bytes after the last entry"},
      {ours.substr(0, 18), "ends inside entry 1"},
      {"MVED-FIELDS" + ByteString(1, '\0'), "count byte 0"},
      {"short", "no count byte"},
  };
  for (const Case& c : cases) {
    const auto notes = DecodeFieldFile(c.bytes).differences;
    // Exactly one note each: "short" lacks the mark too, but decoding stops at the missing count
    // byte.
    ASSERT_EQ(notes.size(), 1u) << c.note;
    EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
  }
  // As the editor reads it: the cut entry is completed with zero bytes.
  const auto cut = DecodeFieldFile(ours.substr(0, 18)).table;
  ASSERT_EQ(cut.fields.size(), 1u);
  // Of 18 bytes, 12 are mark and count and 4 the name with its length. The remaining two, F4 01,
  // are the offset's low bytes, so 500 survives while the size is lost.
  EXPECT_EQ(cut.fields[0].offset, 0x1F4);
  EXPECT_EQ(cut.fields[0].size, 0);
}

TEST(FieldFile, CsvMistakesAreNamedByLine) {
  struct Case {
    std::string csv;
    std::string message_part;
  };
  const std::string header = "name,offset,size\n";
  const Case cases[] = {
      {"", "no header"},
      {"name,offset\nA,1\n", "in.csv:1: the header"},
      {header + "A,1,2\nB,1\n", "in.csv:3: 2 cells"},
      {header + "A,1e3,2\n", "in.csv:2: offset \"1e3\""},
      {header + "A,2147483648,2\n", "in.csv:2: offset"},
      {header + "A,1,256\n", "in.csv:2: size \"256\""},
      {header + "A,1,-1\n", "in.csv:2: size"},
      {header + "\\q,1,1\n", "in.csv:2: name: a backslash"},
      {header + std::string(256, 'x') + ",1,1\n", "in.csv:2: name: 256 bytes"},
      {header + "\"A,1,1\n", "in.csv:2: a quoted cell"},
      {header + std::string(5000, ','), "in.csv:2: more than 4096 cells in one line"},
      {std::string("n\0a\0m\0e\0,\0", 10), "in.csv:1: UTF-16 text"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.csv);
    EXPECT_NE(error.find(c.message_part), std::string::npos) << c.csv << " gave: " << error;
  }
}

TEST(FieldFile, TakesAsManyEntriesAsTheCountByteCanAnnounce) {
  std::string csv = "name,offset,size\n";
  for (int i = 0; i < kMostFields; ++i) csv += "F" + std::to_string(i) + ",100,1\n";
  EXPECT_EQ(ByteAt(EncodeFieldFile(FieldTableFromCsv(csv, "in.csv")), 11), 255);
  EXPECT_NE(ErrorOf(csv + "last,1,1\n").find("in.csv:256: more than 254"), std::string::npos);
}

}  // namespace
}  // namespace murvo::tool

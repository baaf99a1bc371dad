/*
 * Builds the whole set from the real demo sources, then checks it twice over: raw bytes at fixed
 * offsets, and the field file decoded and checked against the size of the game built with it.
 */
#include "tools/commands/demo_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "tools/palettes/riff_palette.hpp"
#include "tools/sheets/field_check.hpp"
#include "tools/sheets/field_file.hpp"
#include "weapons/files/weapon_table.hpp"

using namespace std::string_literals;

namespace murvo::tool {
namespace {

// A file that cannot be opened gives an empty string, so the failure shows up later, in
// MakeDemoFiles.
std::string Source(const std::string& name) {
  std::ifstream in(std::string(MURVO_DEMO_SOURCES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DemoFiles, EveryFileTheMenuNeedsWithTheFieldsInvented) {
  const auto files =
      MakeDemoFiles(Source("fields.csv"), "fields.csv", Source("weapons.csv"), "weapons.csv");
  std::set<std::string> palettes;
  // These point into `files`, which must stay unchanged while they are used.
  const ByteString* game = nullptr;
  const ByteString* cfg = nullptr;
  for (const DemoFile& file : files) {
    if (file.name == "murvo.exe") game = &file.bytes;
    if (file.name == "murvoed.cfg") cfg = &file.bytes;
    if (file.name == "murvo.dat") {
      ASSERT_GE(file.bytes.size(), 16u);
      // 120 is 0x78, low byte first; the s suffix keeps the zero byte in the string.
      EXPECT_EQ(file.bytes.substr(14, 2), "\x78\x00"s);
    }
    if (file.name.ends_with(".pal")) {
      palettes.insert(file.name);
      // A 24-byte header and 256 entries of 4 bytes.
      ASSERT_EQ(file.bytes.size(), 1048u) << file.name;
      EXPECT_EQ(file.bytes.substr(0, 4), "RIFF");
      EXPECT_EQ(file.bytes.substr(8, 8), "PAL data");
      EXPECT_EQ(file.bytes.substr(20, 4), "\x00\x03\x00\x01"s);
    }
  }
  ASSERT_TRUE(game && cfg);
  EXPECT_GE(game->size(), 133542u);
  EXPECT_GE(palettes.size(), 2u);

  const DecodedFieldFile decoded = DecodeFieldFile(*cfg);
  EXPECT_TRUE(decoded.differences.empty());
  EXPECT_TRUE(CheckFieldFile(decoded, static_cast<std::int64_t>(game->size())).empty());
  EXPECT_GE(decoded.table.fieldCount, 20);
  std::set<int> sizes;
  bool covers_names = false;
  for (const FieldDescriptor& field : decoded.table.fields) {
    sizes.insert(field.size);
    covers_names |= field.size == 14 && field.offset == kNameRecordBase;
  }
  // Equality means that each of these sizes occurs and no other does.
  EXPECT_EQ(sizes, (std::set<int>{1, 2, 4, 14}));
  EXPECT_TRUE(covers_names);
  // The record opens with its text's length, 0x0B = 11.
  EXPECT_EQ(game->substr(NameRecordPosition(1) - 1, 12), "\x0BPEA SHOOTER");
}

}  // namespace
}  // namespace murvo::tool

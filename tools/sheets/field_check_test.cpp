/*
 * Runs CheckFieldFile on small field lists and compares the lines it returns. Check encodes and
 * decodes each list first, so the checks see a table loaded from file bytes. The byte numbers in
 * the expected lines follow from one rule: weapon n's value starts at offset + n * size, with n
 * from 1 to 40.
 */
#include "tools/sheets/field_check.hpp"

#include <gtest/gtest.h>

namespace murvo::tool {
namespace {

constexpr std::int64_t kBigGame = 140000;

std::vector<std::string> Check(const std::vector<FieldDescriptor>& fields,
                               std::optional<std::int64_t> game_size = kBigGame) {
  return CheckFieldFile(DecodeFieldFile(EncodeFieldFile(fields)), game_size);
}

TEST(FieldCheck, AGoodFileHasNoProblems) {
  // Name starts at 112233 + 14 = 112247 and covers exactly the weapon name records, which is no
  // overlap problem. Damage ends on byte 581 and Ammo starts on 582, so the two touch without
  // sharing a byte.
  EXPECT_TRUE(Check({{"Name", 112233, 14}, {"Damage", 500, 2}, {"Ammo", 581, 1}}).empty());
  EXPECT_TRUE(Check({{"Damage", 500, 2}}, std::nullopt).empty());
  // Weapon 40's value ends on the file's last byte.
  EXPECT_TRUE(Check({{"Edge", 139840, 4}}, 140003).empty());
}

TEST(FieldCheck, EachProblemOnALineOfItsOwn) {
  struct Case {
    const char* what;
    std::vector<FieldDescriptor> fields;
    std::int64_t game_size;
    std::string line;
  };
  // For "High", weapon 12 is the first beyond a signed 32-bit number: 2147483600 + 12 * 4 =
  // 2147483648. The game of 112805 bytes is one byte too short for the name records.
  const Case cases[] = {
      {"position 0 for weapon 1",
       {{"Low", -2, 2}},
       kBigGame,
       "entry 1 \"Low\": weapon 1's value would lie at position 0, and the editor would stop "
       "with \"Bad record number\""},
      {"position too high", {{"High", 2147483600, 4}}, kBigGame, "\"Overflow\""},
      {"beyond the end",
       {{"Far", 139900, 4}},
       kBigGame,
       "entry 1 \"Far\": its values take bytes 139904-140063, beyond the game executable's "
       "140000 bytes"},
      {"name records", {}, 112805, "the weapon name records take bytes 112247-112806"},
      {"overlap",
       {{"A", 500, 2}, {"B", 580, 1}},
       kBigGame,
       "entry 1 \"A\" and entry 2 \"B\": their values share byte 581"},
      {"narrow text", {{"Label", 1000, 10}}, kBigGame, "a text field of size 10"},
      {"size 0", {{"Nothing", 1000, 0}}, kBigGame, "entry 1 \"Nothing\": size 0 is no value"},
      {"size 3", {{"Odd", 1000, 3}}, kBigGame, "size 3 is no value"},
  };
  for (const Case& c : cases) {
    const auto problems = Check(c.fields, c.game_size);
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_NE(problems[0].find(c.line), std::string::npos) << c.what << ": " << problems[0];
  }
}

TEST(FieldCheck, MoreEntriesThanTheEditorHolds) {
  std::vector<FieldDescriptor> fields;
  fields.reserve(156);
  // Each field takes 40 bytes and the next starts 100 further on, so the number of entries is the
  // only problem.
  for (int i = 0; i < 156; ++i) fields.push_back({"F", 1000 + 100 * i, 1});
  const auto problems = Check(fields);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "the count byte announces 156 entries; the editor holds 155 at most");
  fields.pop_back();
  EXPECT_TRUE(Check(fields).empty());
}

TEST(FieldCheck, ACutFileIsReportedAndItsZeroEntriesTooShort) {
  ByteString bytes = EncodeFieldFile({{"A", 500, 2}, {"B", 700, 2}});
  bytes.resize(bytes.size() - 6);  // entry 2 keeps only its length byte
  const auto problems = CheckFieldFile(DecodeFieldFile(bytes), kBigGame);
  // Entry 2 announces a one-byte name, but name, offset and size all read as zero. That puts
  // weapon 1 at 0 + 1 * 0 = 0, hence a line for the position and one for the size.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("ends inside entry 2 of 2"), std::string::npos);
  EXPECT_NE(problems[1].find("Bad record number"), std::string::npos);
  EXPECT_NE(problems[2].find("size 0"), std::string::npos);
  EXPECT_NE(CheckFieldFile(DecodeFieldFile("tiny"), kBigGame)[0].find("no count byte"),
            std::string::npos);
}

}  // namespace
}  // namespace murvo::tool

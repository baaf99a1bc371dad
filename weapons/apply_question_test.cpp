/*
 * Drives the apply question with scripted keys, a recorded screen and a real file in a scratch
 * directory. SetUp writes the file, loads the table and changes one value in memory, so a write
 * shows up as a difference in the file's bytes.
 */
#include "weapons/apply_question.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "console/test_devices.hpp"
#include "fileio/test_files.hpp"
#include "weapons/files/test_fixtures.hpp"

namespace murvo {
namespace {

using testing::Fields;
using testing::PatternedFile;

// Weapon 40's 14-byte name record starts at 112233 + 40 * 14 = 112793, so its last byte is 112806.
constexpr std::size_t kNameRecordsEnd = 112806;

// The apply question and what follows it, with murvo.exe in a scratch directory.
class ApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteWholeFile(ByteString(kGameFileName), exe_);
    weapons_ = LoadWeaponTable(channels_, fields_);
    // Without this edit the table would equal the file, and a write could not be told from none.
    weapons_.Value(1, 3) = "\x34\x12";
    console_.MoveCursor(23, 1);
  }
  ByteString Exe() const { return testing::ReadWholeFile(ByteString(kGameFileName)); }
  void Answer(std::string_view typed) {
    keys_.TypeText(typed).Type(kKeyEnter);
    ApplyWeaponTable(console_, channels_, fields_, weapons_);
  }
  ByteString Row(int row) const { return murvo::testing::RowText(console_.screen(), row); }

  testing::ScratchDirectory scratch_;
  const ByteString exe_ = PatternedFile(kNameRecordsEnd);
  const FieldTable fields_ = Fields({{"Ammo", 500, 2}, {"Name", 112233, 14}});
  ChannelTable channels_;
  murvo::testing::ScriptedKeys keys_;
  murvo::testing::RecordingDisplay display_;
  // Built from keys_ and display_, so it must be declared after them.
  Console console_{keys_, display_};
  WeaponTable weapons_;
};

TEST_F(ApplyTest, OnlyASingleYApplies) {
  for (const char* answer : {"yes", "n", "N", "YY", ""}) {
    Answer(answer);
    EXPECT_EQ(Exe(), exe_) << answer;
    // The clock still stands at 0, which shows that Pause was not reached.
    EXPECT_EQ(keys_.Now().count(), 0) << "no pause after " << answer;
    EXPECT_EQ(channels_.OpenCount(), 0);
  }
}

TEST_F(ApplyTest, YesWritesTheTableAndSaysSo) {
  for (const char* answer : {"y", "Y"}) {
    Answer(answer);
    ByteString expected = exe_;
    expected.replace(505, 2, "\x34\x12");  // weapon 3 at positions 506, 507
    EXPECT_EQ(Exe(), expected) << answer;
    // The message goes on row 24, whose newline scrolls the screen up by one.
    EXPECT_EQ(Row(22), ByteString(kApplyQuestion) + answer);
    EXPECT_EQ(Row(23), kAppliedMessage);
    EXPECT_EQ(channels_.OpenCount(), 0);
    // Back to the starting row, so the second answer leaves its text on the same rows.
    console_.MoveCursor(23, 1);
  }
  EXPECT_GE(keys_.Now(), 2 * PauseDuration(1));
}

TEST_F(ApplyTest, ShortExecutableIsRefusedWithAMessage) {
  // Ammo's slots, ending at 581, would fit in 1000 bytes but the name records do not, and even so
  // no Ammo value may be written.
  const ByteString short_exe = exe_.substr(0, 1000);
  testing::WriteWholeFile(ByteString(kGameFileName), short_exe);
  Answer("y");
  EXPECT_EQ(Exe(), short_exe);
  EXPECT_EQ(Row(23), kTooShortMessage);
  EXPECT_GE(keys_.Now(), PauseDuration(1));
}

}  // namespace
}  // namespace murvo

/*
 * Calls value entry directly for fields of six sizes and checks the stored bytes, the weapon's
 * name and the entry row. Slots start out filled with the byte 7 and the row with # marks, so
 * whatever was left untouched can be told from what was written. Most entries go through a helper
 * that types a line for weapon 5.
 */
#include "weapons/value_entry.hpp"

#include <gtest/gtest.h>

#include "console/test_devices.hpp"
#include "weapons/files/value_codec.hpp"

namespace murvo {
namespace {

using namespace std::string_literals;

// One field of each kind, and the console that value entry asks on.
class EnterValueTest : public ::testing::Test {
 protected:
  EnterValueTest() {
    fields_.fieldCount = 6;
    fields_.fields = {{"Byte", 100, 1},     {"Word", 200, 2},  {"Long", 300, 4},
                      {"Name", 112233, 14}, {"Short", 400, 6}, {"Odd", 500, 3}};
    weapons_.values.resize(6);
    for (int field = 1; field <= 6; ++field) {
      for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
        weapons_.Value(field, weapon) = ByteString(fields_.Field(field).size, '\x07');
      }
    }
    for (ByteString& name : weapons_.names)
      name =
          "\x03"
          "GUN\0\0\0\0\0\0\0\0\0\0"s;
    // Something where the prompt line goes, to see what is blanked.
    console_.MoveCursor(23, 1);
    // The marks fill all 80 columns. Blanking 60 from column 19 ends at column 78, so 18 marks
    // remain on the left and 2 on the right.
    console_.PrintLine(ByteString(80, '#'));
  }
  void Enter(int field, std::string_view typed) {
    keys_.TypeText(typed).Type(kKeyEnter);
    EnterValue(console_, fields_, weapons_, field, 5);
  }
  ByteString Row(int row) const { return testing::RowText(console_.screen(), row); }

  FieldTable fields_;
  WeaponTable weapons_;
  testing::ScriptedKeys keys_;
  testing::RecordingDisplay display_;
  Console console_{keys_, display_};
};

TEST_F(EnterValueTest, NumbersAreAskedOnRow23AndTheLineIsBlankedAfter) {
  // 16777217 is 2^24 + 1, which a 32-bit float cannot hold; its low and high bytes are both 1.
  Enter(3, "16777217");
  EXPECT_EQ(weapons_.Value(3, 5), "\x01\x00\x00\x01"s);
  // The neighbouring weapon keeps its filling.
  EXPECT_EQ(weapons_.Value(3, 4), "\x07\x07\x07\x07");
  EXPECT_EQ(Row(23), ByteString(18, '#') + ByteString(60, ' ') + "##");
  EXPECT_EQ(console_.cursor(), (ScreenPos{24, 1}));

  // An empty answer counts as the number 0 and is stored.
  Enter(1, "");
  EXPECT_EQ(weapons_.Value(1, 5), "\x00"s);
  // One above the range, and below it -1: both are refused and the old bytes stay.
  Enter(2, "32768");
  EXPECT_EQ(weapons_.Value(2, 5), "\x07\x07");
  Enter(2, "-1");
  EXPECT_EQ(weapons_.Value(2, 5), "\x07\x07");
  // 1000 is 0x03E8, stored with the low byte first.
  Enter(2, "1000");
  EXPECT_EQ(weapons_.Value(2, 5), "\xE8\x03");
}

TEST_F(EnterValueTest, ShowsThePromptOfTheFieldsSize) {
  // The order matters: the throw leaves each prompt on the row, so a later prompt must be at least
  // as long to cover it. They run 13, 15, 20, 20 and 20 characters.
  const std::pair<int, ByteView> prompts[] = {{1, "New (0-255): "},
                                              {2, "New (0-32767): "},
                                              {3, "New (0-2147483647): "},
                                              {4, "New (Max 13 char.): "},
                                              {5, "New (Max 13 char.): "}};
  for (const auto& [field, prompt] : prompts) {
    keys_.TypeText("1");  // no Enter: the prompt is still waiting when the script runs out
    EXPECT_THROW(EnterValue(console_, fields_, weapons_, field, 5), testing::ScriptExhausted);
    // Of the 80 columns, 18 lie before the prompt and one holds the typed character; the rest
    // still show marks.
    EXPECT_EQ(Row(23), ByteString(18, '#') + ByteString(prompt) + "1" +
                           ByteString(80 - 19 - prompt.size(), '#'));
  }
}

TEST_F(EnterValueTest, TextsAreUpperCasedAndBecomeTheWeaponsName) {
  Enter(4, "plasma");
  const ByteString plasma = "\x06PLASMA\0\0\0\0\0\0\0"s;
  EXPECT_EQ(weapons_.Value(4, 5), plasma);
  EXPECT_EQ(weapons_.Name(5), plasma);
  EXPECT_EQ(weapons_.Name(4),
            "\x03"
            "GUN\0\0\0\0\0\0\0\0\0\0"s);

  // The byte 0x81 passes through upper-casing unchanged and counts towards the length of 6.
  Enter(4, "gun-2\x81");
  EXPECT_EQ(weapons_.Value(4, 5), "\x06GUN-2\x81\0\0\0\0\0\0\0"s);

  Enter(4, "abcdefghijklm");
  EXPECT_EQ(weapons_.Value(4, 5),
            "\x0D"
            "ABCDEFGHIJKLM");
  // With 14 characters the text is one too long, so the slot keeps the previous 13.
  Enter(4, "abcdefghijklmn");
  EXPECT_EQ(weapons_.Value(4, 5),
            "\x0D"
            "ABCDEFGHIJKLM");

  // An empty text is accepted and clears the name along with the value.
  Enter(4, "");
  EXPECT_EQ(weapons_.Value(4, 5), ByteString(14, '\0'));
  EXPECT_EQ(weapons_.Name(5), ByteString(14, '\0'));
}

TEST_F(EnterValueTest, NarrowTextFieldTakesOnlyWhatFitsItsSlot) {
  // A slot of 6 bytes has room for the length byte and 5 characters, while the name still gets its
  // full 14 bytes.
  Enter(5, "laser");
  EXPECT_EQ(weapons_.Value(5, 5), "\x05LASER");
  EXPECT_EQ(weapons_.Name(5), "\x05LASER\0\0\0\0\0\0\0\0"s);
  Enter(5, "lasers");
  EXPECT_EQ(weapons_.Value(5, 5), "\x05LASER");
}

TEST_F(EnterValueTest, FieldOfSize3AsksNothingButBlanksTheLine) {
  // No keys are scripted, so a prompt would throw here.
  EnterValue(console_, fields_, weapons_, 6, 5);
  EXPECT_EQ(weapons_.Value(6, 5), "\x07\x07\x07");
  EXPECT_EQ(Row(23), ByteString(18, '#') + ByteString(60, ' ') + "##");
  EXPECT_EQ(keys_.pending(), 0u);
}

}  // namespace
}  // namespace murvo

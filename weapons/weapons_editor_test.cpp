#include "weapons/weapons_editor.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "console/test_devices.hpp"
#include "fileio/test_files.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/test_fixtures.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo {
namespace {

using namespace std::string_literals;

// "Edit weapons" from the field description file to the bytes written back.
TEST(EditWeaponsTest, ChangesReachTheGameExecutableOnYesOnly) {
  testing::ScratchDirectory scratch;
  const std::vector<FieldDescriptor> fields = {
      {"Ammo", 1000, 1}, {"Power", 2000, 2}, {"Range", 3000, 4}, {"Name", 112233, 14}};
  testing::WriteWholeFile(ByteString(kFieldFileName), testing::FieldFileBytes(fields));
  // Long enough to reach the last name record at 112806; a shorter file would be refused at the
  // write.
  ByteString exe(112806, '\x01');
  testing::WriteWholeFile(ByteString(kGameFileName), exe);

  // The order matters: "n" leaves the file as it was, so the "y" run starts from the same bytes.
  for (const char* answer : {"n", "y"}) {
    ChannelTable channels;
    testing::ScriptedKeys keys;
    testing::RecordingDisplay display;
    Console console(keys, display);
    WeaponsEditorState state;
    keys.Type(kKeyDown).Type(kKeyEnter);  // weapon 2
    keys.Type(kKeyEnter).TypeText("200").Type(kKeyEnter);
    keys.Type(kKeyDown).Type(kKeyEnter).TypeText("1000").Type(kKeyEnter);
    keys.Type(kKeyDown).Type(kKeyEnter).TypeText("70000").Type(kKeyEnter);
    keys.Type(kKeyDown).Type(kKeyEnter).TypeText("plasma").Type(kKeyEnter);
    // The two Esc keys leave the field list and then the weapon list, which brings up the
    // question.
    keys.Type(kKeyEsc).Type(kKeyEsc).TypeText(answer).Type(kKeyEnter);
    EditWeapons(console, channels, state);
    EXPECT_EQ(channels.OpenCount(), 0);
    EXPECT_EQ(state.optionTop, 3);
    if (ByteView(answer) == "n") {
      EXPECT_EQ(testing::ReadWholeFile(ByteString(kGameFileName)), exe);
    }
  }
  // Weapon 2's slots: 2 * size + offset.
  exe.replace(1002 - 1, 1, "\xC8");
  // Low byte first: 1000 is 0x03E8, and 70000 below is 0x00011170.
  exe.replace(2004 - 1, 2, "\xE8\x03");
  exe.replace(3008 - 1, 4, "\x70\x11\x01\x00"s);
  exe.replace(112261 - 1, 14, "\x06PLASMA\0\0\0\0\0\0\0"s);
  EXPECT_EQ(testing::ReadWholeFile(ByteString(kGameFileName)), exe);
}

}  // namespace
}  // namespace murvo

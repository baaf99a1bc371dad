#include "weapons/weapons_editor.hpp"

#include "weapons/apply_question.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/weapon_table.hpp"
#include "weapons/screen_lists.hpp"

namespace murvo {

void EditWeapons(Console& console, ChannelTable& channels, WeaponsEditorState& state) {
  const FieldTable fields = LoadFieldTable(channels);
  WeaponTable weapons = LoadWeaponTable(channels, fields);
  RunWeaponList(console, fields, weapons, state);
  ApplyWeaponTable(console, channels, fields, weapons);
}

}  // namespace murvo

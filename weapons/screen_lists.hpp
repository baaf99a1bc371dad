#pragma once
// The editor screen: the weapon list on the left and, for the weapon chosen with Enter, its
// option list on the right.
#include "console/console.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/weapon_table.hpp"
#include "weapons/weapons_editor_state.hpp"

namespace murvo {

// Returns on Esc with the cursor at the start of row 23, below the list.
void RunWeaponList(Console& console, const FieldTable& fields, WeaponTable& weapons,
                   WeaponsEditorState& state);
// The option list of one weapon (1..40) until Esc.
void RunOptionList(Console& console, int weapon, const FieldTable& fields, WeaponTable& weapons,
                   WeaponsEditorState& state);

}  // namespace murvo

#pragma once
// The editor's last step: whether to write the edited values back into murvo.exe.
#include "console/console.hpp"
#include "fileio/byte_string.hpp"
#include "fileio/channels.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo {

inline constexpr ByteView kApplyQuestion = "Do you want to apply these changes to Murvo? (y/n)";
inline constexpr ByteView kAppliedMessage = "Weapon-settings applid";
inline constexpr ByteView kTooShortMessage =
    "murvo.exe is too short for the weapon table: nothing was written";

// Asks whether to apply and writes the table on y or Y only.
void ApplyWeaponTable(Console& console, ChannelTable& channels, const FieldTable& fields,
                      const WeaponTable& weapons);

}  // namespace murvo

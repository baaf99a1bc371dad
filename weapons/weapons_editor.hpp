#pragma once
#include "console/console.hpp"
#include "fileio/channels.hpp"
#include "weapons/weapons_editor_state.hpp"

namespace murvo {

// "Edit weapons": load murvoed.cfg and the weapon table, run the two lists, then the apply step.
void EditWeapons(Console& console, ChannelTable& channels, WeaponsEditorState& state);

}  // namespace murvo

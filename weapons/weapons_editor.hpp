#pragma once
#include "console/console.hpp"
#include "fileio/channels.hpp"

namespace murvo {

// What the weapons editor keeps for the whole run of the program.
struct WeaponsEditorState {
  int optionTop = 0;
};

// "Edit weapons": load murvoed.cfg and the weapon table, run the two lists, then the apply step.
void EditWeapons(Console& console, ChannelTable& channels, WeaponsEditorState& state);

}  // namespace murvo

#pragma once

namespace murvo {

// What the weapons editor keeps for the whole run of the program.
struct WeaponsEditorState {
  int optionTop = 0;
};

}  // namespace murvo

#pragma once
#include "console/console.hpp"
#include "fileio/channels.hpp"

namespace murvo {

// "Change palettte": the 256 colours of a RIFF palette file into murvo.exe's palette block.
void ChangePalette(Console& console, ChannelTable& channels);

}  // namespace murvo

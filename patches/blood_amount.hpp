#pragma once
#include "console/console.hpp"
#include "fileio/channels.hpp"

namespace murvo {

// "Change amount of blood": a 16-bit amount at positions 15-16 of murvo.dat.
void ChangeBloodAmount(Console& console, ChannelTable& channels);

}  // namespace murvo

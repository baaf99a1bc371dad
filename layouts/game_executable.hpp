#pragma once
// The game's executable, which holds both the palette block and the weapon table: the name
// that the editor opens it by and that the tool takes when none is given.
#include <string_view>

namespace murvo {

inline constexpr std::string_view kGameFileName = "murvo.exe";

}  // namespace murvo

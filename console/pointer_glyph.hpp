#pragma once
// The glyph that marks the selected entry of the main menu and of the weapons editor's lists.
#include "fileio/byte_string.hpp"

namespace murvo {

inline constexpr ByteView kPointerGlyph = "\xAF";  // code page 437 character 175

}  // namespace murvo

#pragma once
// Reading one typed text: quoted or not, one text per line.
#include <optional>
#include <string_view>

#include "fileio/byte_string.hpp"

namespace murvo {

// The text the line holds; nothing when the line holds no single text (a comma outside
// quotes, or more than blanks after a closing quote).
std::optional<ByteString> ReadText(std::string_view line);

}  // namespace murvo

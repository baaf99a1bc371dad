#pragma once
// Numbers typed into CSV cells. Blanks around a number are allowed, since spreadsheets and
// the editor's own display put them there; anything else around it is not.
#include <cstdint>
#include <optional>
#include <string_view>

namespace murvo::tool {

std::string_view TrimBlanks(std::string_view text);

// A whole decimal number within [lowest, highest].
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t lowest,
                                       std::int64_t highest);

}  // namespace murvo::tool

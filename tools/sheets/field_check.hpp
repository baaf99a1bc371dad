#pragma once
// What makes a field description file unusable, or risky, for the editor and a game
// executable: each problem as one line of text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/sheets/field_file.hpp"

namespace murvo::tool {

// The most entries the editor's field table holds.
inline constexpr int kEditorFieldCapacity = 155;

// `game_size` is the game executable's length, when there is one to check against.
std::vector<std::string> CheckFieldFile(const DecodedFieldFile& file,
                                        std::optional<std::int64_t> game_size);

// "entry 3 "Damage"", the way every message names an entry.
std::string EntryName(int number, const FieldDescriptor& field);

}  // namespace murvo::tool

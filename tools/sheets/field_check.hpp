#pragma once
// What makes a field description file unusable, or risky, for the editor and a game
// executable: each problem as one line of text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/sheets/field_file.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo::tool {

// The most entries the editor's field table holds.
inline constexpr int kEditorFieldCapacity = 155;

// `game_size` is the game executable's length, when there is one to check against.
std::vector<std::string> CheckFieldFile(const DecodedFieldFile& file,
                                        std::optional<std::int64_t> game_size);

// "entry 3 "Damage"", the way every message names an entry.
std::string EntryName(int number, const FieldDescriptor& field);

// A slot that a game executable of `game_size` bytes does not hold, the way every check says
// it: "entry 2 "Ammo": its values take bytes 200002-200081, beyond the game executable's
// 200080 bytes". For a slot whose field lies at no valid position there are other words.
std::string MissingSlotText(const FieldTable& table, const MissingSlot& slot,
                            std::int64_t game_size);

}  // namespace murvo::tool

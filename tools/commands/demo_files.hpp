#pragma once
// A made-up set of game files to try the editor with: a game executable with invented weapons
// at invented places, the field description file that describes them, a game data file and
// a few palette files. Everything comes from the field list and the weapon sheet in
// tools/demo and from the formulas here.
#include <string>
#include <string_view>
#include <vector>

#include "fileio/byte_string.hpp"

namespace murvo::tool {

inline constexpr std::size_t kDemoGameSize = 141312;
inline constexpr std::size_t kDemoDataSize = 32;
inline constexpr std::int16_t kDemoBloodAmount = 120;

struct DemoFile {
  std::string name;
  ByteString bytes;
};

// ToolError, naming the file, when the field list or the sheet does not fit together.
std::vector<DemoFile> MakeDemoFiles(std::string_view fields_csv, const std::string& fields_name,
                                    std::string_view weapons_csv, const std::string& weapons_name);

}  // namespace murvo::tool

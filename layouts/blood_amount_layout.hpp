#pragma once
// Where the game keeps its blood amount: the facts that the editor's action and the tool share.
#include <cstdint>
#include <string_view>

namespace murvo {

inline constexpr std::string_view kDataFileName = "murvo.dat";

// A 16-bit signed amount, low byte first, at positions 15 and 16.
inline constexpr std::int32_t kBloodAmountPosition = 15;
inline constexpr std::int16_t kMostBlood = 32767;

}  // namespace murvo

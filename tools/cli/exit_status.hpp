#pragma once
// murvoed-tool's exit statuses, as its --help and manual give them.

namespace murvo::tool {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

}  // namespace murvo::tool

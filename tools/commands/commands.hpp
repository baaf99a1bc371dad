#pragma once
// murvoed-tool's commands from the parsed command line to the exit status.
#include <iosfwd>
#include <span>
#include <string_view>

namespace murvo::tool {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

// `args` without the program's name; messages for people go to `err`.
int RunTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace murvo::tool

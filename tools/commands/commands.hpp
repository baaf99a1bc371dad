#pragma once
// murvoed-tool's commands from the parsed command line to the exit status.
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "tools/cli/command_line.hpp"
#include "tools/cli/exit_status.hpp"
#include "tools/commands/command_table.hpp"

namespace murvo::tool {

// The command line read against the tool's own commands, and their help.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);
std::string GeneralHelp();

// `args` without the program's name; messages for people go to `err`.
int RunTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace murvo::tool

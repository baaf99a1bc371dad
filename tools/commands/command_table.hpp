#pragma once
// murvoed-tool's commands, one row each (command_table.cpp): a new command is a row there
// and a function in one of the *_commands files beside it.
#include <span>

#include "tools/cli/command_line.hpp"

namespace murvo::tool {

std::span<const CommandEntry> Commands();

}  // namespace murvo::tool

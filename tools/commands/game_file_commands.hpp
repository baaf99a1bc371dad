#pragma once
// The commands blood and demo: the game's data file and made-up game files.
#include <iosfwd>

#include "tools/cli/command_line.hpp"

namespace murvo::tool {

int Blood(const CommandLine& line, std::ostream& out, std::ostream& err);
int Demo(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace murvo::tool

#pragma once
// The commands cfg-check, cfg-decode, cfg-encode: the field description file.
#include <iosfwd>

#include "tools/cli/command_line.hpp"

namespace murvo::tool {

int CfgCheck(const CommandLine& line, std::ostream& out, std::ostream& err);
int CfgDecode(const CommandLine& line, std::ostream& out, std::ostream& err);
int CfgEncode(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace murvo::tool

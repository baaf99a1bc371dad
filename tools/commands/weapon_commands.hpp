#pragma once
// The commands weapons-diff, weapons-export and weapons-import: the weapon sheet.
#include <iosfwd>

#include "tools/cli/command_line.hpp"

namespace murvo::tool {

int WeaponsDiff(const CommandLine& line, std::ostream& out, std::ostream& err);
int WeaponsExport(const CommandLine& line, std::ostream& out, std::ostream& err);
int WeaponsImport(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace murvo::tool

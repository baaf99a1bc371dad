/*
 * Passes the arguments after the program's name to RunTool and returns its result as exit status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/commands/commands.hpp"
#include "tools/files/file_access.hpp"

int main(int argc, char** argv) {
  murvo::tool::ReportFileSizeLimitAsError();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return murvo::tool::RunTool(args, std::cout, std::cerr);
}

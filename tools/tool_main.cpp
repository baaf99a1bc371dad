#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/commands/commands.hpp"

int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write fails with EFBIG, which is reported and the
  // temporary file removed, where the signal would end the tool without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return murvo::tool::RunTool(args, std::cout, std::cerr);
}

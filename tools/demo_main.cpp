// murvoed-demo DIR [FIELDS.csv WEAPONS.csv]: writes a set of made-up game files into DIR, so
// that every entry of the editor's menu can be tried without the game.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/demo_files.hpp"
#include "tools/file_access.hpp"
#include "tools/tool_error.hpp"

namespace {

int Run(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::cerr << "Usage: murvoed-demo DIR [FIELDS.csv WEAPONS.csv]\n";
    return 2;
  }
  const std::string directory = argv[1];
  const std::string fields = argc == 4 ? argv[2] : MURVO_DEMO_SOURCES "/fields.csv";
  const std::string weapons = argc == 4 ? argv[3] : MURVO_DEMO_SOURCES "/weapons.csv";
  try {
    const auto files = murvo::tool::MakeDemoFiles(murvo::tool::ReadWholeFile(fields), fields,
                                                  murvo::tool::ReadWholeFile(weapons), weapons);
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) throw murvo::tool::ToolError(directory + ": " + error.message());
    for (const auto& file : files) {
      murvo::tool::WriteFileAtomically((std::filesystem::path(directory) / file.name).string(),
                                       file.bytes);
    }
  } catch (const murvo::tool::ToolError& error) {
    std::cerr << "murvoed-demo: " << error.what() << "\n";
    return 1;
  }
  std::cout << "murvoed-demo: game files written to " << directory << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc, argv);
}

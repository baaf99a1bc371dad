#include "tools/commands/game_file_commands.hpp"

// blood and demo: the game's other files.
#include <filesystem>
#include <limits>
#include <ostream>
#include <vector>

#include "fileio/little_endian.hpp"
#include "fileio/system_files.hpp"
#include "layouts/blood_amount_layout.hpp"
#include "murvo_demo_sources.hpp"
#include "text/number_reader.hpp"
#include "tools/commands/command_support.hpp"
#include "tools/commands/demo_files.hpp"
#include "tools/files/backups.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

int Blood(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string dat = ResolveName(kDataFileName);
  if (line.operands.empty()) {
    const ByteString bytes = ReadInput(dat, kBloodAmountPosition + 1);
    if (bytes.size() < kBloodAmountPosition + 1) {
      throw ToolError(dat + ": " + std::to_string(bytes.size()) +
                      " bytes, too short to hold the blood amount at bytes 15-16");
    }
    out << DecodeInt16Le(ByteView(bytes).substr(kBloodAmountPosition - 1, 2)) << "\n";
    return kExitSuccess;
  }
  // Read as the editor's prompt reads the answer, and refused as it refuses one.
  const std::string& typed = line.operands.front();
  const IntegerReading reading = ReadInteger(typed);
  if (reading.status != ReadStatus::kValue) {
    const std::string_view why = ReadMessage(reading.status);
    throw ToolError("blood: " + QuotedCell(typed) + ": " +
                    (why.empty() ? std::string("not a number") : std::string(why)) +
                    " (0 - 32767)");
  }
  if (reading.value < 0) throw ToolError("Can't you read? It says 0 - 32767!");
  static_assert(kMostBlood == std::numeric_limits<std::int16_t>::max());
  PatchInPlace(dat, Patch{kBloodAmountPosition, EncodeLittleEndian(reading.value, 2)},
               WaitingNote(dat, err), [&dat] { BackUpBeforeChange(dat); });
  out << "Amount of blood changed to " << reading.value << " in " << EscapedForTerminal(dat)
      << "\n";
  return kExitSuccess;
}

int Demo(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string& directory = line.operands.front();
  std::error_code made;
  std::filesystem::create_directory(directory, made);
  if (made && made != std::errc::file_exists) {
    throw ToolError(directory + ": cannot make the directory: " + made.message());
  }
  const std::vector<DemoFile> files =
      MakeDemoFiles(kDemoFieldsCsv, "fields.csv", kDemoWeaponsCsv, "weapons.csv");
  // A directory may hold a real game: its files are never overwritten unasked. Nor is a
  // second spelling made beside one ("murvo.exe" beside "MURVO.EXE"), which later commands
  // would then take for the game's.
  std::vector<std::string> paths;
  std::string present;
  for (const DemoFile& file : files) {
    std::string path = ResolveName(directory + "/" + file.name);
    if (EntryExists(path)) {
      present += (present.empty() ? "" : ", ") + path.substr(path.find_last_of('/') + 1);
    }
    paths.push_back(std::move(path));
  }
  if (!present.empty() && !line.force) {
    throw ToolError(directory + ": holds " + present +
                    " already; the demo writes over none of them unless --force");
  }
  // Every backup before the first write: one that fails leaves all the files as they were.
  for (const std::string& path : paths) BackUpBeforeChange(path);
  for (std::size_t i = 0; i < files.size(); ++i) WriteFileAtomically(paths[i], files[i].bytes);
  out << "demo game files written to " << EscapedForTerminal(directory) << "\n";
  return kExitSuccess;
}

}  // namespace murvo::tool

/*
 * Decodes a field description file to CSV, encodes one from CSV, or lists its problems. Each
 * command reads its input up to a fixed limit and does its work in memory; the two that convert
 * then pass their product to Deliver, while CfgCheck prints its findings and answers through the
 * exit status. File names and problem texts are escaped before they reach the terminal.
 */
#include "tools/commands/cfg_commands.hpp"

// cfg-decode, cfg-encode and cfg-check: the field description file.
#include <unistd.h>

#include <ostream>

#include "tools/commands/command_support.hpp"
#include "tools/sheets/field_check.hpp"
#include "tools/text/message_text.hpp"

namespace murvo::tool {

int CfgDecode(const CommandLine& line, std::ostream& out, std::ostream& err) {
  // front() needs at least one operand, so the line must have been checked for it before this
  // runs.
  const std::string& path = line.operands.front();
  const DecodedFieldFile decoded = DecodeFieldFile(ReadInput(path, kLongestFieldFile));
  for (const std::string& difference : decoded.differences) {
    err << EscapedForTerminal(path) << ": note: " << EscapedForTerminal(difference)
        << " (cfg-encode would not give the same bytes)\n";
  }
  Deliver(line.output, FieldTableToCsv(decoded.table.fields), {path}, out);
  return kExitSuccess;
}

int CfgEncode(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string& path = line.operands.front();
  const std::vector<FieldDescriptor> fields =
      FieldTableFromCsv(ReadWholeInput(path, kLongestSheet), path);
  Deliver(line.output, EncodeFieldFile(fields), {path}, out);
  return kExitSuccess;
}

int CfgCheck(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string path = Named(line.cfg, kFieldFileName);
  const DecodedFieldFile decoded = DecodeFieldFile(ReadInput(path, kLongestFieldFile));
  const std::string exe = Named(line.exe, kGameFileName);
  std::optional<std::int64_t> game_size;
  // A file named by the user is opened without the existence test, so its absence isn't passed
  // over as that of the default is. The InputFile lives only for this statement, as just its size
  // is needed.
  if (line.exe || ::access(exe.c_str(), F_OK) == 0) {
    game_size = InputFile(exe).size();
  } else {
    err << kProgram << ": " << EscapedForTerminal(exe)
        << " not found; values not checked against its length\n";
  }
  const std::vector<std::string> problems = CheckFieldFile(decoded, game_size);
  const std::string shown = EscapedForTerminal(path);
  // Stops at kProblemsShown, but ProblemsNotShown and the exit status below work from the full
  // count.
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    out << shown << ": " << EscapedForTerminal(problems[i]) << "\n";
  }
  if (problems.size() > kProblemsShown) {
    out << shown << ": " << ProblemsNotShown(problems.size()) << "\n";
  }
  if (problems.empty()) out << shown << ": no problems found\n";
  return problems.empty() ? kExitSuccess : kExitProblems;
}

}  // namespace murvo::tool

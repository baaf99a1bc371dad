/*
 * Carries one command line from its arguments to an exit status. RunTool parses it, answers usage
 * errors, --help and --version itself, and hands the rest to RunCommand, which picks the command's
 * function by name. The cfg and weapons commands read their inputs whole, work in memory and write
 * their product last, so an input that fails to load or decode stops them before any file is
 * written. They report failure by throwing, and RunTool turns a ToolError or RunTimeFailure into
 * one line on `err`.
 */
#include "tools/commands.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "fileio/failure.hpp"
#include "tools/buffer_file.hpp"
#include "tools/command_line.hpp"
#include "tools/cp437_text.hpp"
#include "tools/field_check.hpp"
#include "tools/field_file.hpp"
#include "tools/file_access.hpp"
#include "tools/palette_commands.hpp"
#include "tools/tool_error.hpp"
#include "tools/weapon_sheet.hpp"
#include "weapons/field_table.hpp"
#include "weapons/weapon_table.hpp"

namespace murvo::tool {

namespace {

constexpr std::string_view kProgram = "murvoed-tool";

// The operand at `index`, or the editor's own file name when it was left out.
std::string InputName(const CommandLine& line, std::size_t index, ByteView default_name) {
  // An index past the last operand selects the default: with the single operand "my.cfg", index 1
  // gives `default_name`. Callers pass {} as the default where the operand is required, since the
  // parser has then refused a line without it. A given name goes through ResolveName just as the
  // default does.
  return ResolveName(index < line.operands.size() ? ByteView(line.operands[index]) : default_name);
}

// Gives nothing when stat fails and leaves the reason in errno, which CfgCheck puts into its
// message.
std::optional<std::int64_t> FileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

// Writes a product of the command to its output: standard output or a file made whole.
void Deliver(const std::optional<std::string>& output, ByteView bytes,
             std::initializer_list<std::string> inputs, std::ostream& out) {
  // No name and "-" mean the same here. A command whose product is binary relies on the parser
  // having refused "-" already, as it does for cfg-encode.
  if (!output || *output == "-") {
    out << bytes;
    out.flush();
    return;
  }
  // All inputs are compared before the write starts, so a refusal leaves the output as it was.
  for (const std::string& input : inputs) {
    if (SameFile(*output, input)) {
      throw ToolError(*output + ": is the input " + input + "; an input file is never changed");
    }
  }
  WriteFileAtomically(*output, bytes);
}

// Keeps the decoded table and drops the list of differences, which matters only to cfg-decode and
// cfg-check.
FieldTable LoadFields(const std::string& path) {
  return DecodeFieldFile(ReadWholeFile(path)).table;
}

WeaponTable LoadWeapons(const std::string& cfg, const FieldTable& fields, const std::string& exe,
                        const ByteString& game) {
  // The slots are checked against the length of the executable before ReadWeaponTable follows them
  // into its bytes. `cfg` and `exe` serve only to name the two files in the message.
  if (auto problem = SlotProblem(fields, static_cast<std::int64_t>(game.size()))) {
    throw ToolError(cfg + ": " + *problem + " (" + exe + ")");
  }
  BufferFile file(game);
  return ReadWeaponTable(file, fields);
}

int CfgDecode(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string path = InputName(line, 0, {});
  const DecodedFieldFile decoded = DecodeFieldFile(ReadWholeFile(path));
  // The notes go to `err` so that they don't mix with CSV on standard output, and they don't
  // change the exit status.
  for (const std::string& difference : decoded.differences) {
    err << path << ": note: " << difference << " (cfg-encode would not give the same bytes)\n";
  }
  Deliver(line.output, FieldTableToCsv(decoded.table.fields), {path}, out);
  return kExitSuccess;
}

int CfgEncode(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string path = InputName(line, 0, {});
  // The whole sheet is parsed before Deliver is reached, so a cell that FieldTableFromCsv throws
  // on leaves no half-written output.
  const std::vector<FieldDescriptor> fields = FieldTableFromCsv(ReadWholeFile(path), path);
  Deliver(line.output, EncodeFieldFile(fields), {path}, out);
  return kExitSuccess;
}

int CfgCheck(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string path = InputName(line, 0, {});
  const DecodedFieldFile decoded = DecodeFieldFile(ReadWholeFile(path));
  const std::string exe = InputName(line, 1, kGameFileName);
  std::optional<std::int64_t> game_size = FileSize(exe);
  if (!game_size) {
    // An executable named as the second operand must exist. When only the default is missing, the
    // check goes on with an empty `game_size` and the note says what was left out.
    if (line.operands.size() > 1) throw ToolError(exe + ": cannot open: " + std::strerror(errno));
    err << kProgram << ": " << exe << " not found; values not checked against its length\n";
  }
  const std::vector<std::string> problems = CheckFieldFile(decoded, game_size);
  for (const std::string& problem : problems) out << path << ": " << problem << "\n";
  if (problems.empty()) out << path << ": no problems found\n";
  // The status carries the verdict for scripts: a file with problems ends with kExitProblems
  // although the command itself ran through.
  return problems.empty() ? kExitSuccess : kExitProblems;
}

int WeaponsExport(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string cfg = InputName(line, 0, kFieldFileName);
  const std::string exe = InputName(line, 1, kGameFileName);
  const FieldTable fields = LoadFields(cfg);
  const WeaponTable weapons = LoadWeapons(cfg, fields, exe, ReadWholeFile(exe));
  // Both files are listed as inputs, so -o can replace neither the field description file nor the
  // game.
  Deliver(line.output, ExportWeaponSheet(fields, weapons), {cfg, exe}, out);
  return kExitSuccess;
}

int WeaponsImport(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string csv = InputName(line, 0, {});
  const std::string cfg = InputName(line, 1, kFieldFileName);
  const std::string exe = InputName(line, 2, kGameFileName);
  const ByteString sheet = ReadWholeFile(csv);
  const FieldTable fields = LoadFields(cfg);
  const ByteString game = ReadWholeFile(exe);
  // Asked before the sheet is planned, so that a game that can't be written is reported before any
  // change is listed. A dry run writes nothing and so works on a read-only game.
  if (!line.dry_run && ::access(exe.c_str(), W_OK) != 0) {
    throw ToolError(exe + ": cannot write: " + std::strerror(errno));
  }
  const WeaponTable weapons = LoadWeapons(cfg, fields, exe, game);

  const ImportPlan plan = PlanWeaponImport(sheet, csv, fields, weapons);
  // One refused cell refuses the whole sheet: the changes planned for the other cells are dropped
  // and the game keeps its bytes.
  if (!plan.problems.empty()) {
    for (const std::string& problem : plan.problems) err << problem << "\n";
    err << kProgram << ": " << plan.problems.size()
        << (plan.problems.size() == 1 ? " cell" : " cells") << " refused; nothing written to "
        << exe << "\n";
    return kExitProblems;
  }
  // Printed before the write and in a dry run alike. `weapons` still holds the values read from
  // the game, so each line names the weapon as it was before the import.
  for (const CellChange& change : plan.changes) {
    out << "weapon " << change.weapon << " \"" << NameCell(weapons.Name(change.weapon)) << "\", "
        << Cp437ToUtf8(fields.Field(change.field).name) << ": " << change.before << " -> "
        << change.after << "\n";
  }
  const std::size_t count = plan.changes.size();
  const std::string values = std::to_string(count) + (count == 1 ? " value" : " values");
  // Tested before the count, so a dry run that finds nothing says "0 values would change" rather
  // than the message below.
  if (line.dry_run) {
    out << values << " would change; nothing written (--dry-run)\n";
    return kExitSuccess;
  }
  if (count == 0) {
    out << "no value changes; " << exe << " left as it is\n";
    return kExitSuccess;
  }
  // The changes are made in a memory image of the game and the file is then replaced by the whole
  // image, not patched in place. The summary follows the write, so it isn't printed when the write
  // throws.
  BufferFile patched(game);
  ApplyWeaponChanges(patched, fields, plan.changes);
  WriteFileAtomically(exe, patched.bytes());
  out << values << " written to " << exe << "\n";
  return kExitSuccess;
}

int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string_view command = line.command;
  if (command == "cfg-decode") return CfgDecode(line, out, err);
  if (command == "cfg-encode") return CfgEncode(line, out, err);
  if (command == "cfg-check") return CfgCheck(line, out, err);
  if (command == "palette-show") return PaletteShow(line, out, err);
  if (command == "palette-convert") return PaletteConvert(line, out, err);
  if (command == "palette-export") return PaletteExport(line, out, err);
  if (command == "weapons-export") return WeaponsExport(line, out, err);
  // The last command has no test of its own: any name not matched above lands here. That holds
  // only while the parser refuses empty and unknown names, and a new command needs its own line
  // above this one.
  return WeaponsImport(line, out, err);
}

}  // namespace

int RunTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (parsed.usage_error) {
    err << kProgram << ": " << *parsed.usage_error << "\n"
        << "Try '" << kProgram << " --help' for more information.\n";
    return kExitUsage;
  }
  const CommandLine& line = parsed.line;
  // Comes before the version, so a line with both options prints help. FindCommand gives null when
  // no command was named, and the general help is printed then.
  if (line.help) {
    const CommandHelp* command = FindCommand(line.command);
    out << (command ? CommandHelpText(*command) : GeneralHelp());
    return kExitSuccess;
  }
  if (line.version) {
    out << kToolVersion << "\n";
    return kExitSuccess;
  }
  // Only these two types are caught; any other exception passes on to the caller of RunTool.
  try {
    return RunCommand(line, out, err);
  } catch (const ToolError& error) {
    err << kProgram << ": " << error.what() << "\n";
  } catch (const RunTimeFailure& failure) {
    err << kProgram << ": " << FailureText(failure.number()) << "\n";
  }
  return kExitProblems;
}

}  // namespace murvo::tool

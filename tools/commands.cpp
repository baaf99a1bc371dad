#include "tools/commands.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <string>

#include "console/number_reader.hpp"
#include "fileio/failure.hpp"
#include "murvo_demo_sources.hpp"
#include "murvo_version.hpp"
#include "tools/command_line.hpp"
#include "tools/cp437_text.hpp"
#include "tools/demo_files.hpp"
#include "tools/field_check.hpp"
#include "tools/field_file.hpp"
#include "tools/file_access.hpp"
#include "tools/message_text.hpp"
#include "tools/riff_palette.hpp"
#include "tools/tool_error.hpp"
#include "tools/weapon_sheet.hpp"
#include "weapons/field_table.hpp"
#include "weapons/value_codec.hpp"
#include "weapons/weapon_table.hpp"

namespace murvo::tool {

namespace {

constexpr std::string_view kProgram = "murvoed-tool";
constexpr ByteView kDataFileName = "murvo.dat";

// The most a field description file can hold: the count byte's place, then 254 entries of a
// length byte, a 255-byte name, a 4-byte offset and a size byte. The editor reads no more.
constexpr std::size_t kFieldEntrySize = 1 + kLongestFieldName + 4 + 1;
constexpr std::size_t kLongestFieldFile =
    kCountBytePosition + static_cast<std::size_t>(kMostFields) * kFieldEntrySize;
// Far beyond any sheet of 40 weapons and 254 fields, and still a bound on what is read.
constexpr std::size_t kLongestSheet = std::size_t{64} << 20;
// cfg-check lists at most a screenful of problems.
constexpr std::size_t kProblemsShown = 20;

// The blood amount: bytes 15-16 of murvo.dat, low byte first.
constexpr std::int64_t kBloodPosition = 15;
constexpr std::int16_t kMostBlood = 32767;

// A palette file's first entry follows its 24-byte header; 256 entries of 4 bytes.
constexpr std::size_t kPaletteHeaderSize = 24;
constexpr std::size_t kPaletteFileSize = kPaletteHeaderSize + std::size_t{4} * kColours;

std::string Named(const std::optional<std::string>& name, ByteView default_name) {
  return ResolveName(name ? ByteView(*name) : default_name);
}

// Writes a product of the command to its output: standard output or a file made whole.
void Deliver(const std::optional<std::string>& output, ByteView bytes,
             std::initializer_list<std::string> inputs, std::ostream& out) {
  if (!output || *output == kStandardStream) {
    errno = 0;
    out << bytes;
    out.flush();
    if (!out) {
      throw ToolError(std::string("standard output: cannot write") +
                      (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
    }
    return;
  }
  for (const std::string& input : inputs) {
    if (SameFile(*output, input)) {
      throw ToolError(*output + ": is the input " + input + "; an input file is never changed");
    }
  }
  out.flush();  // -o /dev/stdout comes after what standard output already holds
  WriteFileAtomically(*output, bytes);
}

FieldTable LoadFields(const std::string& path) {
  return DecodeFieldFile(ReadInput(path, kLongestFieldFile)).table;
}

WeaponTable LoadWeapons(const std::string& cfg, const FieldTable& fields, InputFile& game) {
  if (auto problem = SlotProblem(fields, game.size())) {
    throw ToolError(cfg + ": " + *problem + " (" + game.path() + ")");
  }
  return ReadWeaponTable(game, fields);
}

std::string WeaponLabel(const WeaponTable& weapons, int weapon) {
  return "weapon " + std::to_string(weapon) + " " + QuotedCell(NameCell(weapons.Name(weapon)));
}

std::string FieldLabel(const FieldTable& fields, int field) {
  return EscapedForTerminal(Cp437ToUtf8(fields.Field(field).name));
}

int Blood(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string dat = ResolveName(kDataFileName);
  if (line.operands.empty()) {
    const ByteString bytes = ReadInput(dat, kBloodPosition + 1);
    if (bytes.size() < kBloodPosition + 1) {
      throw ToolError(dat + ": " + std::to_string(bytes.size()) +
                      " bytes, too short to hold the blood amount at bytes 15-16");
    }
    out << DecodeInt16(ByteView(bytes).substr(kBloodPosition - 1, 2)) << "\n";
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
  PatchInPlace(dat, Patch{kBloodPosition, EncodeInteger(reading.value, 2)});
  out << "Amount of blood changed to " << reading.value << " in " << EscapedForTerminal(dat)
      << "\n";
  return kExitSuccess;
}

int CfgDecode(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string path = ResolveName(line.operands.front());
  const DecodedFieldFile decoded = DecodeFieldFile(ReadInput(path, kLongestFieldFile));
  for (const std::string& difference : decoded.differences) {
    err << EscapedForTerminal(path) << ": note: " << EscapedForTerminal(difference)
        << " (cfg-encode would not give the same bytes)\n";
  }
  Deliver(line.output, FieldTableToCsv(decoded.table.fields), {path}, out);
  return kExitSuccess;
}

int CfgEncode(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string path = ResolveName(line.operands.front());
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
  if (line.exe || ::access(exe.c_str(), F_OK) == 0) {
    game_size = InputFile(exe).size();
  } else {
    err << kProgram << ": " << EscapedForTerminal(exe)
        << " not found; values not checked against its length\n";
  }
  const std::vector<std::string> problems = CheckFieldFile(decoded, game_size);
  const std::string shown = EscapedForTerminal(path);
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    out << shown << ": " << EscapedForTerminal(problems[i]) << "\n";
  }
  if (problems.size() > kProblemsShown) {
    out << shown << ": " << problems.size() - kProblemsShown << " more problems not shown ("
        << problems.size() << " in all)\n";
  }
  if (problems.empty()) out << shown << ": no problems found\n";
  return problems.empty() ? kExitSuccess : kExitProblems;
}

int Demo(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string& directory = line.operands.front();
  if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
    throw ToolError(directory + ": cannot make the directory: " + std::strerror(errno));
  }
  for (const DemoFile& file :
       MakeDemoFiles(kDemoFieldsCsv, "fields.csv", kDemoWeaponsCsv, "weapons.csv")) {
    WriteFileAtomically(directory + "/" + file.name, file.bytes);
  }
  out << "demo game files written to " << EscapedForTerminal(directory) << "\n";
  return kExitSuccess;
}

ByteString PaletteBlock(InputFile& game) {
  const std::int64_t last =
      kPaletteBlockPosition + static_cast<std::int64_t>(kPaletteBlockSize) - 1;
  if (game.size() < last) {
    throw ToolError(game.path() + ": " + std::to_string(game.size()) +
                    " bytes, too short for the palette at bytes " +
                    std::to_string(kPaletteBlockPosition) + "-" + std::to_string(last));
  }
  return game.Read(kPaletteBlockPosition, kPaletteBlockSize);
}

int PaletteExport(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string exe = Named(line.exe, kGameFileName);
  InputFile game(exe);
  const BlockColours block = ColoursOfBlock(PaletteBlock(game));
  if (block.problem) {
    throw ToolError(exe + ": " + *block.problem + "; no palette file could bring it back");
  }
  Deliver(line.output, EncodeRiffPalette(block.colours), {exe}, out);
  return kExitSuccess;
}

// Why a file is no RIFF palette the editor can import whole, or nothing.
std::optional<std::string> PaletteFileProblem(ByteView bytes) {
  if (bytes.size() < kPaletteHeaderSize || bytes.substr(0, 4) != "RIFF" ||
      bytes.substr(8, 8) != "PAL data") {
    return "not a RIFF palette file (it begins neither \"RIFF\" nor with a \"PAL \" form)";
  }
  const std::int64_t entries = static_cast<std::uint16_t>(DecodeInt16(bytes.substr(22, 2)));
  if (entries < kColours) {
    return "a palette of " + std::to_string(entries) + " colours; the game's has " +
           std::to_string(kColours);
  }
  if (bytes.size() < kPaletteFileSize) {
    return std::to_string(bytes.size()) + " bytes, too short for " + std::to_string(kColours) +
           " colours";
  }
  return std::nullopt;
}

int PaletteImport(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string palette = ResolveName(line.operands.front());
  const std::string exe = Named(line.exe, kGameFileName);
  const ByteString bytes = ReadInput(palette, kPaletteFileSize);
  if (auto problem = PaletteFileProblem(bytes)) throw ToolError(palette + ": " + *problem);
  InputFile game(exe);
  const ByteString before = PaletteBlock(game);
  // As "Change palettte" copies it: each entry's red, green and blue, the low two bits dropped.
  ByteString block;
  for (std::size_t entry = 0; entry < kColours; ++entry) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      block += AsChar(ByteAt(bytes, kPaletteHeaderSize + 4 * entry + channel) >> 2);
    }
  }
  int changed = 0;
  for (std::size_t colour = 0; colour < kColours; ++colour) {
    changed += block.substr(3 * colour, 3) != before.substr(3 * colour, 3) ? 1 : 0;
  }
  const std::string count = std::to_string(changed) + (changed == 1 ? " colour" : " colours");
  if (line.dry_run) {
    out << count << " would change; nothing written (--dry-run)\n";
    return kExitSuccess;
  }
  if (changed == 0) {
    out << "no colour changes; " << EscapedForTerminal(exe) << " left as it is\n";
    return kExitSuccess;
  }
  ReplaceWithPatches(exe, game, {Patch{kPaletteBlockPosition, block}});
  out << count << " changed in " << EscapedForTerminal(exe) << "\n";
  return kExitSuccess;
}

int WeaponsExport(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string cfg = Named(line.cfg, kFieldFileName);
  const std::string exe = Named(line.exe, kGameFileName);
  const FieldTable fields = LoadFields(cfg);
  InputFile game(exe);
  const WeaponTable weapons = LoadWeapons(cfg, fields, game);
  Deliver(line.output, ExportWeaponSheet(fields, weapons), {cfg, exe}, out);
  return kExitSuccess;
}

int WeaponsDiff(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string cfg = Named(line.cfg, kFieldFileName);
  const std::string first_name = ResolveName(line.operands[0]);
  const std::string second_name = ResolveName(line.operands[1]);
  const FieldTable fields = LoadFields(cfg);
  InputFile first_file(first_name);
  InputFile second_file(second_name);
  const WeaponTable first = LoadWeapons(cfg, fields, first_file);
  const WeaponTable second = LoadWeapons(cfg, fields, second_file);
  int differences = 0;
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    for (int field = 1; field <= fields.LoadedCount(); ++field) {
      const std::uint8_t size = fields.Field(field).size;
      if (first.Value(field, weapon) == second.Value(field, weapon)) continue;
      ++differences;
      // Texts quoted, so that blanks and an empty text show.
      auto shown = [&](const WeaponTable& table) {
        const std::string cell = ValueCell(size, table.Value(field, weapon));
        return ValueKindOf(size) == ValueKind::kText ? QuotedCell(cell) : EscapedForTerminal(cell);
      };
      out << WeaponLabel(first, weapon) << ", " << FieldLabel(fields, field) << ": " << shown(first)
          << " | " << shown(second) << "\n";
    }
  }
  return differences == 0 ? kExitSuccess : kExitProblems;
}

int WeaponsImport(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string csv = ResolveName(line.operands.front());
  const std::string cfg = Named(line.cfg, kFieldFileName);
  const std::string exe = Named(line.exe, kGameFileName);
  const ByteString sheet = ReadWholeInput(csv, kLongestSheet);
  const FieldTable fields = LoadFields(cfg);
  InputFile game(exe);
  if (!line.dry_run && ::access(exe.c_str(), W_OK) != 0) {
    throw ToolError(exe + ": cannot write: " + std::strerror(errno));
  }
  const WeaponTable weapons = LoadWeapons(cfg, fields, game);

  const std::string shown_csv = csv == kStandardStream ? std::string("standard input") : csv;
  const ImportPlan plan = PlanWeaponImport(sheet, shown_csv, fields, weapons, line.force);
  if (!plan.problems.empty()) {
    for (const std::string& problem : plan.problems) err << EscapedForTerminal(problem) << "\n";
    err << kProgram << ": " << plan.problems.size()
        << (plan.problems.size() == 1 ? " problem" : " problems") << "; nothing written to "
        << EscapedForTerminal(exe) << "\n";
    return kExitProblems;
  }
  for (const std::string& note : plan.notes) err << "note: " << EscapedForTerminal(note) << "\n";
  for (const CellChange& change : plan.changes) {
    out << WeaponLabel(weapons, change.weapon) << ", " << FieldLabel(fields, change.field) << ": "
        << EscapedForTerminal(change.before) << " -> " << EscapedForTerminal(change.after) << "\n";
  }
  const std::size_t count = plan.changes.size();
  const std::string values = std::to_string(count) + (count == 1 ? " value" : " values");
  if (line.dry_run) {
    out << values << " would change; nothing written (--dry-run)\n";
    return kExitSuccess;
  }
  if (count == 0) {
    out << "no value changes; " << EscapedForTerminal(exe) << " left as it is\n";
    return kExitSuccess;
  }
  std::vector<Patch> patches;
  for (const CellChange& change : plan.changes) {
    patches.push_back({ValuePosition(fields.Field(change.field), change.weapon), change.value});
  }
  ReplaceWithPatches(exe, game, patches);
  out << values << " written to " << EscapedForTerminal(exe) << "\n";
  return kExitSuccess;
}

using Command = int (*)(const CommandLine&, std::ostream&, std::ostream&);

struct CommandCode {
  std::string_view name;
  Command run;
  int trouble_status;  // the status when the command cannot do its work
};

constexpr CommandCode kCommandCode[] = {
    {"blood", Blood, kExitProblems},
    {"cfg-check", CfgCheck, kExitProblems},
    {"cfg-decode", CfgDecode, kExitProblems},
    {"cfg-encode", CfgEncode, kExitProblems},
    {"demo", Demo, kExitProblems},
    {"palette-export", PaletteExport, kExitProblems},
    {"palette-import", PaletteImport, kExitProblems},
    // As diff: 1 says that the files differ, so trouble is 2.
    {"weapons-diff", WeaponsDiff, kExitUsage},
    {"weapons-export", WeaponsExport, kExitProblems},
    {"weapons-import", WeaponsImport, kExitProblems},
};

const CommandCode& CodeOf(std::string_view name) {
  for (const CommandCode& code : kCommandCode) {
    if (code.name == name) return code;
  }
  throw ToolError("command '" + std::string(name) + "' has no code");
}

int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const CommandCode& code = CodeOf(line.command);
  try {
    if (line.directory && ::chdir(line.directory->c_str()) != 0) {
      throw ToolError(*line.directory + ": cannot change to it: " + std::strerror(errno));
    }
    return code.run(line, out, err);
  } catch (const ToolError& error) {
    err << kProgram << ": " << EscapedForTerminal(error.what()) << "\n";
  } catch (const RunTimeFailure& failure) {
    err << kProgram << ": " << FailureText(failure.number()) << "\n";
  } catch (const std::bad_alloc&) {
    err << kProgram << ": out of memory\n";
  }
  return code.trouble_status;
}

}  // namespace

int RunTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (parsed.usage_error) {
    const std::string help = FindCommand(parsed.line.command) != nullptr
                                 ? std::string(kProgram) + " " + parsed.line.command + " --help"
                                 : std::string(kProgram) + " --help";
    err << kProgram << ": " << EscapedForTerminal(*parsed.usage_error) << "\n"
        << "Try '" << help << "' for more information.\n";
    return kExitUsage;
  }
  const CommandLine& line = parsed.line;
  int status = kExitSuccess;
  if (line.help) {
    const CommandSpec* command = FindCommand(line.command);
    out << (command ? CommandHelpText(*command) : GeneralHelp());
  } else if (line.version) {
    out << kProgram << " " << kReleaseVersion << "\n" << kLicenceNotice;
  } else {
    status = RunCommand(line, out, err);
  }
  // What standard output did not take is lost: that is a failure, never a success.
  errno = 0;
  out.flush();
  if (!out) {
    err << kProgram << ": standard output: cannot write"
        << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << "\n";
    return status == kExitSuccess ? kExitProblems : status;
  }
  return status;
}

}  // namespace murvo::tool

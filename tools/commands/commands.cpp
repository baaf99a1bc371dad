#include "tools/commands/commands.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

#include "fileio/failure.hpp"
#include "murvo_version.hpp"
#include "tools/cli/command_line.hpp"
#include "tools/commands/command_support.hpp"
#include "tools/commands/palette_commands.hpp"
#include "tools/files/backups.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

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
    {"palette-convert", PaletteConvert, kExitProblems},
    {"palette-export", PaletteExport, kExitProblems},
    {"palette-import", PaletteImport, kExitProblems},
    {"palette-show", PaletteShow, kExitProblems},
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

// `reported` tells whether a failure was already told on `err`.
int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err, bool& reported) {
  const CommandCode& code = CodeOf(line.command);
  const RunBackups backups(line.backup_choice);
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
  reported = true;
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
  bool reported = false;
  if (line.help) {
    const CommandEntry* command = FindCommand(line.command);
    out << (command ? CommandHelpText(*command) : GeneralHelp());
  } else if (line.version) {
    out << kProgram << " " << kReleaseVersion << "\n" << kLicenceNotice;
  } else {
    status = RunCommand(line, out, err, reported);
  }
  // A command's trouble is the status its help gives: for weapons-diff, 1 says "they differ".
  const int trouble =
      line.help || line.version ? kExitProblems : CodeOf(line.command).trouble_status;
  // What standard output did not take is lost: that is a failure, never a success.
  errno = 0;
  out.flush();
  if (!out) {
    // A failed write that the command has told already (with its cause) is not told twice.
    if (reported) return status;
    err << kProgram << ": standard output: cannot write"
        << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << "\n";
    return trouble;
  }
  return status;
}

}  // namespace murvo::tool

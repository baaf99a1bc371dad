#include "tools/commands/commands.hpp"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <ostream>
#include <string>

#include "fileio/failure.hpp"
#include "murvo_version.hpp"
#include "tools/commands/command_support.hpp"
#include "tools/files/backups.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

// `reported` tells whether a failure was already told on `err`.
int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err, bool& reported) {
  const CommandEntry& command = *FindCommand(Commands(), line.command);
  const RunBackups backups(line.backup_choice);
  try {
    if (line.directory && ::chdir(line.directory->c_str()) != 0) {
      throw ToolError(WithErrno(*line.directory + ": cannot change to it", errno));
    }
    return command.run(line, out, err);
  } catch (const ToolError& error) {
    err << kProgram << ": " << EscapedForTerminal(error.what()) << "\n";
  } catch (const RunTimeFailure& failure) {
    err << kProgram << ": " << FailureText(failure.number()) << "\n";
  } catch (const std::bad_alloc&) {
    err << kProgram << ": out of memory\n";
  }
  reported = true;
  return command.trouble_status;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  return ParseCommandLine(args, Commands());
}

std::string GeneralHelp() {
  return GeneralHelp(Commands());
}

int RunTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (parsed.usage_error) {
    const std::string help = FindCommand(Commands(), parsed.line.command) != nullptr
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
    const CommandEntry* command = FindCommand(Commands(), line.command);
    out << (command ? CommandHelpText(*command) : GeneralHelp());
  } else if (line.version) {
    out << kProgram << " " << kReleaseVersion << "\n" << kLicenceNotice;
  } else {
    status = RunCommand(line, out, err, reported);
  }
  // A command's trouble is the status its help gives: for weapons-diff, 1 says "they differ".
  const int trouble = line.help || line.version
                          ? kExitProblems
                          : FindCommand(Commands(), line.command)->trouble_status;
  // What standard output did not take is lost: that is a failure, never a success.
  errno = 0;
  out.flush();
  if (!out) {
    // A failed write that the command has told already (with its cause) is not told twice.
    if (reported) return status;
    err << kProgram << ": " << WithErrno("standard output: cannot write", errno) << "\n";
    return trouble;
  }
  return status;
}

}  // namespace murvo::tool

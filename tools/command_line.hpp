#pragma once
// The tool's command line, GNU style: options may stand before, between or after the
// operands, long options may be shortened while they stay unambiguous, "-o FILE", "-oFILE",
// "--output FILE" and "--output=FILE" are the same, and "--" ends the options.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace murvo::tool {

struct CommandLine {
  std::string command;  // empty when none was given
  std::vector<std::string> operands;
  std::optional<std::string> output;
  std::optional<std::string> format;  // palette formats: --format, --from, --to
  std::optional<std::string> from;
  std::optional<std::string> to;
  bool first_256 = false;
  bool dry_run = false;
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  CommandLine line;
  std::optional<std::string> usage_error;
};

// `args` without the program's name. Checks the options themselves and, when a known command
// is named, that its operands and options fit it.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);

// The commands, each with its one-line synopsis and what it does.
struct CommandHelp {
  std::string_view name;
  std::string_view synopsis;
  std::string_view text;
};
std::span<const CommandHelp> Commands();
const CommandHelp* FindCommand(std::string_view name);

std::string GeneralHelp();
std::string CommandHelpText(const CommandHelp& command);

}  // namespace murvo::tool

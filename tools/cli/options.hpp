#pragma once
// The tool's options, one row each: its spellings, its argument, the commands that take it,
// its lines of --help and where the parsed value goes. The getopt tables, the "takes no"
// checks and the options part of --help are made from these rows, so an option is added
// here and nowhere else (but in the manual and the bash completion, which a test checks
// against --help).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace murvo::tool {

struct CommandLine;

enum class OptionArgument : std::uint8_t {
  kNone,
  kRequired,
  kOptional,  // --backup[=CONTROL]; its short form takes none
};

// Where an option's value goes: a text given at most once, a flag, or a list.
using OptionSlot = std::variant<std::optional<std::string>*, bool*, std::vector<std::string>*>;

struct OptionEntry {
  std::string_view name;  // the long name, without "--"
  char letter;            // the short name, or 0
  OptionArgument argument;
  std::string_view placeholder;  // the argument's name in --help: "FILE"
  // The OptionSet bits of the commands that take it (any one of them will do); 0: every
  // command, and none.
  std::uint16_t taken_by;
  std::string_view shown;  // as usage errors name it: "--output", "-C"
  std::string help;        // its --help text, lines apart by "\n"
  OptionSlot (*slot)(CommandLine& line);
  // Where a line has more than one usage error, the one told is the first in this order.
  std::uint8_t checked;
  bool names_file = false;  // its value names a file, and so may not be empty
  bool asks_backup = false;
};

std::span<const OptionEntry> Options();

}  // namespace murvo::tool

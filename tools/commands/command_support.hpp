#pragma once
// What murvoed-tool's commands share: where the game's files are found, how much of an input
// is read, how a product reaches its output, how weapons and fields are named in messages.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "fileio/byte_string.hpp"
#include "tools/cli/command_line.hpp"
#include "tools/cli/exit_status.hpp"
#include "tools/files/file_access.hpp"
#include "tools/sheets/field_file.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo::tool {

inline constexpr std::string_view kProgram = "murvoed-tool";

// The most a field description file can hold: the count byte's place, then 254 entries of a
// length byte, a 255-byte name, a 4-byte offset and a size byte. The editor reads no more.
inline constexpr std::size_t kLongestFieldFile =
    kCountBytePosition + static_cast<std::size_t>(kMostFields) * EntrySize(kLongestFieldName);
// Far beyond any sheet of 40 weapons and 254 fields, and still a bound on what is read.
inline constexpr std::size_t kLongestSheet = std::size_t{64} << 20;

// The file named by an option or operand, as given: a path like any other command's. Without
// one, the editor's own name for the file, found as the editor finds it (letter case
// ignored, a backslash as a slash).
std::string Named(const std::optional<std::string>& name, ByteView default_name);

// Writes a product of the command to its output: standard output or a file made whole.
// An output that is one of the inputs is refused.
void Deliver(const std::optional<std::string>& output, ByteView bytes,
             std::initializer_list<std::string> inputs, std::ostream& out);

// Before an import writes `count` changes (of `noun`s) into `exe`: with --dry-run, or with
// nothing to change, says so and returns false, and the command ends there with success.
bool GoesOnToWrite(std::size_t count, const std::string& noun, const std::string& exe, bool dry_run,
                   std::ostream& out);

// Tells on `err` that a command waits for another writer of `file` (the editor, another
// tool) to finish with it.
std::function<void()> WaitingNote(const std::string& file, std::ostream& err);

// The game executable that an import goes on to change, locked against every other writer
// until it is destroyed; with --dry-run only read.
InputFile OpenGameToChange(const std::string& exe, bool dry_run, std::ostream& err);

FieldTable LoadFields(const std::string& path);
// Reads only the slots and the name records, after checking that the file holds them all.
WeaponTable LoadWeapons(const std::string& cfg, const FieldTable& fields, InputFile& game);

// "weapon 3 "NAIL GUN"" and a field's name, escaped for the terminal.
std::string WeaponLabel(const WeaponTable& weapons, int weapon);
std::string FieldLabel(const FieldTable& fields, int field);

}  // namespace murvo::tool

/*
 * Gives the commands their common steps: open or load the game's files, decide whether an import
 * goes on, and deliver a product. Trouble is thrown as ToolError with the file's name in the
 * message. LoadFields comes before LoadWeapons, which needs the field table to find the slots.
 */
#include "tools/commands/command_support.hpp"

#include <cerrno>
#include <ostream>
#include <string>

#include "tools/files/backups.hpp"
#include "tools/sheets/weapon_sheet.hpp"
#include "tools/text/cp437_text.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

bool GoesOnToWrite(std::size_t count, const std::string& noun, const std::string& exe, bool dry_run,
                   std::ostream& out) {
  // Tested before the count, so a dry run without changes reports a count of 0 instead of "left as
  // it is".
  if (dry_run) {
    out << Counted(count, noun) << " would change; nothing written (--dry-run)\n";
    return false;
  }
  if (count == 0) {
    out << "no " << noun << " changes; " << EscapedForTerminal(exe) << " left as it is\n";
    return false;
  }
  return true;
}

std::string Named(const std::optional<std::string>& name, ByteView default_name) {
  return name ? *name : ResolveName(default_name);
}

// Writes a product of the command to its output: standard output or a file made whole.
void Deliver(const std::optional<std::string>& output, ByteView bytes,
             std::initializer_list<std::string> inputs, std::ostream& out) {
  if (!output || *output == kStandardStream) {
    // A failing stream need not set errno, so it is cleared first; otherwise an older, unrelated
    // error could be given as the reason.
    errno = 0;
    out << bytes;
    // Flushed before the test, because a write error may show only when the buffered bytes go out.
    out.flush();
    if (!out) {
      throw ToolError(WithErrno("standard output: cannot write", errno));
    }
    return;
  }
  for (const std::string& input : inputs) {
    if (SameFile(*output, input)) {
      throw ToolError(*output + ": is the input " + input + "; an input file is never changed");
    }
  }
  out.flush();  // -o /dev/stdout comes after what standard output already holds
  // Comes after the refusals, so a refused output isn't backed up, and before the write, while the
  // old content is still there.
  BackUpBeforeChange(*output);
  WriteFileAtomically(*output, bytes);
}

std::function<void()> WaitingNote(const std::string& file, std::ostream& err) {
  // Holds `file` and `err` by reference: both must outlive the returned function, so a temporary
  // string must not be passed.
  return [&file, &err] {
    err << kProgram << ": " << EscapedForTerminal(file)
        << ": being changed by another program; waiting for it to finish\n";
    err.flush();
  };
}

InputFile OpenGameToChange(const std::string& exe, bool dry_run, std::ostream& err) {
  if (dry_run) return InputFile(exe);
  return InputFile(exe, InputFile::Purpose::kChange, WaitingNote(exe, err));
}

FieldTable LoadFields(const std::string& path) {
  return DecodeFieldFile(ReadInput(path, kLongestFieldFile)).table;
}

WeaponTable LoadWeapons(const std::string& cfg, const FieldTable& fields, InputFile& game) {
  // The size comes from the same open InputFile that is read below, not from a second look at the
  // path.
  if (auto problem = SlotProblem(fields, game.size())) {
    // Often a game executable named where the field description file belongs.
    throw ToolError(cfg + ": " + *problem + " (" + game.path() + "); is " + cfg +
                    " the field description file? --cfg FILE and --exe FILE name them");
  }
  return ReadWeaponTable(game, fields);
}

std::string WeaponLabel(const WeaponTable& weapons, int weapon) {
  return "weapon " + std::to_string(weapon) + " " + QuotedCell(NameCell(weapons.Name(weapon)));
}

std::string FieldLabel(const FieldTable& fields, int field) {
  return EscapedForTerminal(Cp437ToUtf8(fields.Field(field).name));
}

}  // namespace murvo::tool

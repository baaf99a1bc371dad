/*
 * Turns a game's weapon values into a sheet, lists or exports the differences between two games,
 * and writes a sheet's changes back into a game. Each command loads the field table first, because
 * the weapon tables and the sheets are read through it. Export and diff build a text and hand it
 * to Deliver with the names of the files it came from. Import plans its changes against the values
 * loaded from the game and goes on to write only when the plan has no problems.
 */
#include "tools/commands/weapon_commands.hpp"

// weapons-export, weapons-import and weapons-diff: the weapons' values in the game.
#include <ostream>
#include <string>
#include <vector>

#include "tools/commands/command_support.hpp"
#include "tools/files/backups.hpp"
#include "tools/sheets/weapon_sheet.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"
#include "weapons/files/value_codec.hpp"

namespace murvo::tool {

int WeaponsExport(const CommandLine& line, std::ostream& out, std::ostream&) {
  const std::string cfg = Named(line.cfg, kFieldFileName);
  const std::string exe = Named(line.exe, kGameFileName);
  const FieldTable fields = LoadFields(cfg);
  InputFile game(exe);
  const WeaponTable weapons = LoadWeapons(cfg, fields, game);
  Deliver(line.output, ExportWeaponSheet(fields, weapons), {cfg, exe}, out);
  return kExitSuccess;
}

namespace {

// A partial sheet that the import would read otherwise than as the change is refused: a value
// that the editor's entry cannot type (a 2-byte -1) or a text it stores otherwise.
void CheckSheetMakesTheChange(const std::string& sheet, const std::string& second_name,
                              const FieldTable& fields, const WeaponTable& first,
                              const WeaponTable& second, std::ostream& err) {
  // Planned against the first game, as an import of the sheet into it would be; planning changes
  // no file.
  const ImportPlan plan = PlanWeaponImport(sheet, "the sheet", fields, first);
  std::vector<std::string> problems = plan.problems;
  WeaponTable made = first;
  // The planned changes go into a copy of the first table, which must then equal the second in
  // every loaded field.
  for (const CellChange& change : plan.changes) {
    made.Value(change.field, change.weapon) = change.value;
  }
  // A plan with problems skips this comparison. Otherwise problems.empty() is tested between
  // weapons only: after a mismatch in weapon 3 the rest of its fields are still compared, but
  // weapon 4 is not begun.
  for (int weapon = 1; weapon <= kWeaponCount && problems.empty(); ++weapon) {
    for (int field = 1; field <= fields.LoadedCount(); ++field) {
      if (made.Value(field, weapon) == second.Value(field, weapon)) continue;
      problems.push_back(WeaponLabel(second, weapon) + ", " + FieldLabel(fields, field) +
                         ": a sheet's cell cannot store the bytes it holds");
    }
  }
  if (problems.empty()) return;
  for (const std::string& problem : problems) err << EscapedForTerminal(problem) << "\n";
  // Thrown before WeaponsDiff reaches Deliver, so whatever stands at the output name stays as it
  // was.
  throw ToolError(second_name + ": " + Counted(problems.size(), "value") +
                  " that no sheet can write; no sheet written");
}

}  // namespace

// Needs two operands in the parsed line, as the indexing checks nothing. One field table serves
// both games, so a value is compared with the one at the same field and weapon of the other.
int WeaponsDiff(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string cfg = Named(line.cfg, kFieldFileName);
  const std::string& first_name = line.operands[0];
  const std::string& second_name = line.operands[1];
  const FieldTable fields = LoadFields(cfg);
  InputFile first_file(first_name);
  InputFile second_file(second_name);
  const WeaponTable first = LoadWeapons(cfg, fields, first_file);
  const WeaponTable second = LoadWeapons(cfg, fields, second_file);
  int differences = 0;
  std::string listing;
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
      listing += WeaponLabel(first, weapon) + ", " + FieldLabel(fields, field) + ": " +
                 shown(first) + " | " + shown(second) + "\n";
    }
  }
  if (line.sheet) {
    const std::string sheet = DiffWeaponSheet(fields, first, second);
    CheckSheetMakesTheChange(sheet, second_name, fields, first, second, err);
    Deliver(line.output, sheet, {cfg, first_name, second_name}, out);
  } else {
    Deliver(line.output, listing, {cfg, first_name, second_name}, out);
  }
  // The differences decide the status with --sheet too: a sheet delivered without trouble still
  // ends in kExitProblems when the games differ.
  return differences == 0 ? kExitSuccess : kExitProblems;
}

int WeaponsImport(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string& csv = line.operands.front();
  const std::string cfg = Named(line.cfg, kFieldFileName);
  const std::string exe = Named(line.exe, kGameFileName);
  // Read before the game is opened, so a sheet that is missing or longer than kLongestSheet ends
  // the command with the game untouched.
  const ByteString sheet = ReadWholeInput(csv, kLongestSheet);
  const FieldTable fields = LoadFields(cfg);
  // Kept open until the replacement: ReplaceWithPatches copies from this same InputFile and
  // refuses when the file has changed since it was opened.
  InputFile game = OpenGameToChange(exe, line.dry_run, err);
  const WeaponTable weapons = LoadWeapons(cfg, fields, game);

  const std::string shown_csv = csv == kStandardStream ? std::string("standard input") : csv;
  const ImportPlan plan =
      PlanWeaponImport(sheet, shown_csv, fields, weapons, line.force, line.ignored_columns);
  // All or nothing: a single problem stops the import, even if the other cells could be written.
  if (!plan.problems.empty()) {
    for (const std::string& problem : plan.problems) err << EscapedForTerminal(problem) << "\n";
    // problem_count is the full number, while the loop above prints just those held in
    // plan.problems; past kProblemsShown a closing line accounts for the rest.
    if (plan.problem_count > kProblemsShown) {
      err << EscapedForTerminal(shown_csv) << ": " << ProblemsNotShown(plan.problem_count) << "\n";
    }
    err << kProgram << ": " << Counted(plan.problem_count, "problem") << "; nothing written to "
        << EscapedForTerminal(exe) << "\n";
    return kExitProblems;
  }
  for (const std::string& note : plan.notes) err << "note: " << EscapedForTerminal(note) << "\n";
  // The list says what the game holds now: told once the change is in place, or before
  // "would change" when it is not made.
  const auto list_changes = [&] {
    for (const CellChange& change : plan.changes) {
      out << WeaponLabel(weapons, change.weapon) << ", " << FieldLabel(fields, change.field) << ": "
          << EscapedForTerminal(change.before) << " -> " << EscapedForTerminal(change.after)
          << "\n";
    }
  };
  const std::size_t count = plan.changes.size();
  if (line.dry_run) list_changes();
  // A false answer ends the command here as a success, before any backup or write.
  if (!GoesOnToWrite(count, "value", exe, line.dry_run, out)) return kExitSuccess;
  std::vector<Patch> patches;
  for (const CellChange& change : plan.changes) {
    // Positions count from 1, as ReplaceWithPatches expects; it subtracts 1 for the file offset.
    patches.push_back({ValuePosition(fields.Field(change.field), change.weapon), change.value});
  }
  // Must come before the replacement, while the name still leads to the old bytes.
  BackUpBeforeChange(exe);
  // The patches go into a temporary copy that is then renamed over the game. A failure before the
  // rename throws, so the list and the "written" line below are not printed for a change that was
  // not made.
  ReplaceWithPatches(exe, game, patches);
  list_changes();
  out << Counted(count, "value") << " written to " << EscapedForTerminal(exe) << "\n";
  return kExitSuccess;
}

}  // namespace murvo::tool

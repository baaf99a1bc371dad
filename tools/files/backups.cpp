/*
 * Keeps one process-wide backup choice that RunBackups swaps in and later restores, and turns a
 * failed backup into a ToolError before the caller writes.
 */
#include "tools/files/backups.hpp"

#include "fileio/backup_copy.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

BackupChoice& CurrentChoice() {
  static BackupChoice choice;
  return choice;
}

}  // namespace

RunBackups::RunBackups(const BackupChoice& choice) : previous_(CurrentChoice()) {
  CurrentChoice() = choice;
}

RunBackups::~RunBackups() {
  // Nested scopes must end in reverse order, or an outdated choice is put back.
  CurrentChoice() = previous_;
}

void BackUpBeforeChange(const std::string& path) {
  const BackupOutcome outcome = MakeBackup(CurrentChoice(), path);
  if (outcome.error == 0) return;
  const std::string backup = outcome.name.empty() ? std::string() : " " + outcome.name;
  throw ToolError(WithErrno(path + ": cannot make the backup" + backup, outcome.error) +
                  "; nothing written");
}

}  // namespace murvo::tool

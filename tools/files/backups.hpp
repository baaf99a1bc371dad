#pragma once
// The backups that -b / --backup[=CONTROL] and --suffix ask for, made by every command that
// writes or patches a file, before the file changes. The choice is the run's own, set once
// from the command line, so that a write path never forgets to pass it along.
#include <string>

#include "fileio/backup_policy.hpp"

namespace murvo::tool {

// Sets the run's choice for its lifetime; the one before it comes back afterwards.
class RunBackups {
 public:
  explicit RunBackups(const BackupChoice& choice);
  ~RunBackups();
  RunBackups(const RunBackups&) = delete;
  RunBackups& operator=(const RunBackups&) = delete;

 private:
  BackupChoice previous_;
};

// Makes the run's backup of `path` when it is an existing regular file. ToolError, before
// anything was changed, when the backup cannot be made.
void BackUpBeforeChange(const std::string& path);

}  // namespace murvo::tool

#pragma once
// The backup a write makes of a file before it changes it: a copy beside it that keeps the
// file's owner, group, permissions and times, so that `mv FILE~ FILE` gives back exactly what
// was there. The copy is complete under its name or not there at all, and the file itself is
// never touched here.
#include <string>

#include "fileio/backup_policy.hpp"

namespace murvo {

struct BackupOutcome {
  std::string name;  // the backup's name; empty when none was to be made
  int error = 0;     // the errno of the step that failed, 0 when all went well
};

// Makes the backup `choice` asks for of `path` (followed through symbolic links), where it
// is a regular file; a missing file or a device has nothing to keep. SIGINT, SIGTERM and
// SIGHUP wait until the copy is in place or removed.
BackupOutcome MakeBackup(const BackupChoice& choice, const std::string& path);

}  // namespace murvo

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
// SIGHUP wait until the copy is in place or removed. `readable` is a descriptor of the file
// open for reading that the caller holds, or -1: the copy is then read through it, since a
// descriptor opened and closed here would end a POSIX process's locks on the file.
BackupOutcome MakeBackup(const BackupChoice& choice, const std::string& path, int readable = -1);

}  // namespace murvo

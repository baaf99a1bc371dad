#pragma once
#include "console/console.hpp"
#include "fileio/backup_policy.hpp"

namespace murvo {

// The whole program on a console: the main menu with the three actions on the files of the
// current directory, until the program ends. Returns the exit status. `backups` is made of
// each file before the run's first write to it (none by default: straight into the files).
int RunMurvoEd(Console& console, const BackupChoice& backups = {});

}  // namespace murvo

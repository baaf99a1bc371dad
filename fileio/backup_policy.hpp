#pragma once
// Which backup a write makes of the file it is about to change, as GNU cp, install and mv
// decide it: -b / --backup[=CONTROL], --suffix=SUFFIX, VERSION_CONTROL and
// SIMPLE_BACKUP_SUFFIX. Pure: the caller hands in the environment's values and the names in
// the file's directory.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace murvo {

enum class BackupKind : std::uint8_t {
  kNone,      // none, off: no backup, even when asked for
  kSimple,    // simple, never: FILE and the suffix
  kExisting,  // existing, nil: numbered where FILE has numbered backups already, else simple
  kNumbered,  // numbered, t: FILE.~N~, one more than the highest N there is
};

struct BackupChoice {
  BackupKind kind = BackupKind::kNone;
  std::string suffix = "~";
};

// What the command line asked for.
struct BackupRequest {
  bool asked = false;                  // -b, --backup or --suffix was given
  std::optional<std::string> control;  // --backup=CONTROL
  std::optional<std::string> suffix;   // --suffix=SUFFIX
};

struct BackupDecision {
  BackupChoice choice;
  std::optional<std::string> error;  // a usage error, the choice is then none
};

// The environment's values are null when the variable is not set. VERSION_CONTROL counts
// only where --backup names no CONTROL, and SIMPLE_BACKUP_SUFFIX only where --suffix is not
// given; an empty one is as good as none, and one with a slash (which would put the backup
// in another directory) falls back to "~", as GNU does. A --suffix given by hand that is
// empty or holds a slash is refused: the first would make the backup the file itself.
BackupDecision DecideBackup(const BackupRequest& request, const char* version_control,
                            const char* simple_backup_suffix);

// The kind a CONTROL word names: one of the eight words or an abbreviation that leaves no
// doubt ("nu" is numbered, "n" could be four). The error names the word and `context`.
struct ControlReading {
  BackupKind kind = BackupKind::kNone;
  std::optional<std::string> error;
};
ControlReading ReadBackupControl(std::string_view word, std::string_view context);

// The backup's name for `path`, given the names of the entries of its directory (only
// those that begin with its last component matter). Empty for kNone.
std::string BackupName(const BackupChoice& choice, const std::string& path,
                       std::span<const std::string> directory_entries);

}  // namespace murvo

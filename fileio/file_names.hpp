#pragma once
// The rules for file names that hold on every file system: which characters a name may
// hold, how it splits into components, and which directory entry a component means.
#include <span>
#include <string>
#include <vector>

#include "fileio/byte_string.hpp"

namespace murvo {

// Whether a name may begin with a drive letter and a colon ("C:", "C:\\GAMES"): on Windows,
// where drives are how paths begin, not where there are none.
enum class DriveLetters { kNone, kAccepted };

// The failure that a name earns before any directory is looked at, or 0 when it may be
// looked up. A drive letter with a colon gives "Device unavailable" where there are no
// drives; wildcards, control bytes and the reserved punctuation give "Bad file name".
int CheckFileName(ByteView name, DriveLetters drives = DriveLetters::kNone);

struct SplitName {
  std::string drive;       // "C:" where drive letters are accepted and the name has one
  bool from_root = false;  // began (after the drive) with a slash or a backslash
  bool ends_with_separator = false;
  std::vector<std::string> components;  // never empty strings
};

// Slash and backslash both separate components; repeated separators count as one.
SplitName SplitFileName(ByteView name, DriveLetters drives = DriveLetters::kNone);

// The path that a split name leads to, its components joined by slashes (which every
// platform's calls take): "C:" stays drive-relative, "C:/" is the drive's root.
std::string JoinedPath(const SplitName& split);

// Letters a-z and A-Z match each other; every other byte only itself.
bool SameIgnoringCase(ByteView a, ByteView b);

// The entries that a component may mean, in byte order, so that the choice among several
// spellings does not depend on the order in which the directory lists them.
std::vector<std::string> MatchingEntries(ByteView wanted, std::span<const std::string> entries);

}  // namespace murvo

#include "fileio/name_resolution.hpp"

#include <algorithm>
#include <vector>

#include "fileio/failure.hpp"
#include "fileio/file_names.hpp"
#include "fileio/system_files.hpp"

namespace murvo {

namespace {

// An unreadable directory lists nothing: the open that follows reports why.
std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  if (ListDirectoryNames(directory, names) != 0) names.clear();
  return names;
}

std::string Join(const std::string& directory, ByteView component) {
  std::string path = directory;
  // After a bare drive ("C:") the name is relative to the drive's current directory.
  if (!path.empty() && path.back() != '/' && path.back() != ':') path += '/';
  path += component;
  return path;
}

// The spelling on disk of one component: the exact one when it exists, otherwise the best
// match by case, and for a directory of the path one that really is a directory. On a file
// system that ignores case every spelling exists, so an existing name is still looked up in
// the listing, which has the spelling the file was given.
std::string ChooseSpelling(const std::string& directory, const std::string& component,
                           bool must_be_directory) {
  if (component == "." || component == "..") return component;
  const bool exists = EntryExists(Join(directory, component));
  const std::vector<std::string> entries = ListDirectory(directory);
  if (exists && std::ranges::find(entries, component) != entries.end()) return component;
  const std::vector<std::string> matches = MatchingEntries(component, entries);
  if (exists && matches.size() != 1) return component;
  if (matches.empty()) return component;
  if (must_be_directory) {
    for (const std::string& match : matches) {
      if (IsExistingDirectory(Join(directory, match))) return match;
    }
  }
  return matches.front();
}

}  // namespace

std::string ResolveFileName(ByteView name, SourcePlace where) {
  const PathLimits limits = SystemPathLimits();
  const DriveLetters drives = limits.drive_letters ? DriveLetters::kAccepted : DriveLetters::kNone;
  if (const int failure_number = CheckFileName(name, drives); failure_number != 0) {
    StopWithError(failure_number, where);
  }
  if (name.size() >= limits.path_bytes) StopWithError(failure::kBadFileName, where);
  const SplitName split = SplitFileName(name, drives);
  SplitName resolved{split.drive, split.from_root, false, {}};
  for (std::size_t i = 0; i < split.components.size(); ++i) {
    const std::string& component = split.components[i];
    if (component.size() > limits.component_bytes) StopWithError(failure::kBadFileName, where);
    const bool is_last = i + 1 == split.components.size();
    resolved.components.push_back(ChooseSpelling(JoinedPath(resolved), component, !is_last));
  }
  resolved.ends_with_separator = split.ends_with_separator;
  std::string path = JoinedPath(resolved);
  if (path.size() >= limits.path_bytes) StopWithError(failure::kBadFileName, where);
  return path;
}

bool FileExists(ByteView name, SourcePlace where) {
  const std::string path = ResolveFileName(name, where);
  return PathLeadsSomewhere(path);
}

}  // namespace murvo

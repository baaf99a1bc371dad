/*
 * Builds the path to open one component at a time, using the spellings found on disk.
 * ResolveFileName refuses unusable names first, then lets ChooseSpelling look up each component
 * inside the path resolved so far, so the components must be handled from left to right. Nothing
 * is cached: the answer reflects the directories at the time of the call.
 */
#include "fileio/name_resolution.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <memory>
#include <vector>

#include "fileio/failure.hpp"
#include "fileio/file_names.hpp"

namespace murvo {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// An unreadable directory lists nothing: the open that follows reports why.
std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  // An empty path stands for the current directory, which opendir needs spelled as a dot.
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const ByteView name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

// An empty directory adds no slash, since that would turn a relative name into one from the root.
std::string Join(const std::string& directory, ByteView component) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += component;
  return path;
}

// lstat does not follow links, so even a link whose target is missing counts as an exact spelling.
// IsDirectory uses stat, so a link to a directory qualifies.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The spelling on disk of one component: the exact one when it exists, otherwise the best
// match by case, and for a directory of the path one that really is a directory.
std::string ChooseSpelling(const std::string& directory, const std::string& component,
                           bool must_be_directory) {
  if (component == "." || component == ".." || Exists(Join(directory, component))) {
    return component;
  }
  const std::vector<std::string> entries = ListDirectory(directory);
  const std::vector<std::string> matches = MatchingEntries(component, entries);
  if (matches.empty()) return component;
  if (must_be_directory) {
    for (const std::string& match : matches) {
      if (IsDirectory(Join(directory, match))) return match;
    }
  }
  return matches.front();
}

}  // namespace

std::string ResolveFileName(ByteView name, SourcePlace where) {
  if (const int failure_number = CheckFileName(name); failure_number != 0) {
    StopWithError(failure_number, where);
  }
  // PATH_MAX includes the terminating null, so a name of exactly that length is already too long.
  // NAME_MAX below does not include it, hence the different comparison.
  if (name.size() >= PATH_MAX) StopWithError(failure::kBadFileName, where);
  const SplitName split = SplitFileName(name);
  std::string path = split.from_root ? "/" : "";
  for (std::size_t i = 0; i < split.components.size(); ++i) {
    const std::string& component = split.components[i];
    if (component.size() > NAME_MAX) StopWithError(failure::kBadFileName, where);
    // Only the last component may name a file; the ones before it must lead on to another entry.
    const bool is_last = i + 1 == split.components.size();
    path = Join(path, ChooseSpelling(path, component, !is_last));
  }
  // A name made only of separators has no components, and its path is already "/".
  if (split.ends_with_separator && !split.components.empty()) path += '/';
  if (path.size() >= PATH_MAX) StopWithError(failure::kBadFileName, where);
  return path;
}

bool FileExists(ByteView name, SourcePlace where) {
  const std::string path = ResolveFileName(name, where);
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

}  // namespace murvo

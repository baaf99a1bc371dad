/*
 * Checks, splits, rejoins and matches file names as plain bytes, without looking at a disk.
 * CheckFileName belongs first, because SplitFileName reports no failure. Both must get the same
 * DriveLetters value, or a drive that the check accepted stays inside the first component.
 * JoinedPath turns the split pieces back into a path with forward slashes.
 */
#include "fileio/file_names.hpp"

#include <algorithm>

#include "fileio/failure.hpp"

namespace murvo {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Taken as unsigned, since a signed char from 128 up would be negative and count as a control
// byte. Slash and backslash pass, because a whole path is checked at once.
bool IsForbidden(std::uint8_t byte) {
  static constexpr ByteView kReserved = "*?\"+,:;<=>[]|";
  return byte < 32 || kReserved.find(static_cast<char>(byte)) != ByteView::npos;
}

bool HasDriveLetter(ByteView name) {
  return name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':';
}

}  // namespace

int CheckFileName(ByteView name, DriveLetters drives) {
  if (HasDriveLetter(name)) {
    if (drives == DriveLetters::kNone) return failure::kDeviceUnavailable;
    // With the drive cut off, a later colon is refused like other reserved bytes: "C:\a:b" fails,
    // while "C:" leaves nothing to check and passes.
    name.remove_prefix(2);
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (IsForbidden(ByteAt(name, i))) return failure::kBadFileName;
  }
  return 0;
}

SplitName SplitFileName(ByteView name, DriveLetters drives) {
  SplitName split;
  if (drives == DriveLetters::kAccepted && HasDriveLetter(name)) {
    split.drive = name.substr(0, 2);
    name.remove_prefix(2);
  }
  split.from_root = !name.empty() && IsSeparator(name.front());
  split.ends_with_separator = !name.empty() && IsSeparator(name.back());
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (end > start) split.components.emplace_back(name.substr(start, end - start));
    // Steps over the separator. In "a//b" the second round starts on a slash, finds end equal to
    // start and adds nothing.
    start = end + 1;
  }
  return split;
}

std::string JoinedPath(const SplitName& split) {
  std::string path = split.drive;
  if (split.from_root) path += '/';
  for (std::size_t i = 0; i < split.components.size(); ++i) {
    if (i > 0) path += '/';
    path += split.components[i];
  }
  // A lone "/" sets both flags but has no components; without the second test it would come back
  // as "//".
  if (split.ends_with_separator && !split.components.empty()) path += '/';
  return path;
}

bool SameIgnoringCase(ByteView a, ByteView b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::vector<std::string> MatchingEntries(ByteView wanted, std::span<const std::string> entries) {
  std::vector<std::string> matches;
  for (const std::string& entry : entries) {
    if (SameIgnoringCase(entry, wanted)) matches.push_back(entry);
  }
  std::ranges::sort(matches);
  return matches;
}

}  // namespace murvo

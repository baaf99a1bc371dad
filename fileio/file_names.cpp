/*
 * Checks, splits and compares file names purely as bytes, without looking at a directory.
 * CheckFileName and SplitFileName work on the name as given, while MatchingEntries filters a list
 * that the caller supplies. Letters are recognised by their ASCII ranges, so the locale has no
 * influence.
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

// The byte is unsigned so that 0xE9 counts as 233; as a signed char it would be negative and fall
// below 32.
bool IsForbidden(std::uint8_t byte) {
  static constexpr ByteView kReserved = "*?\"+,:;<=>[]|";
  return byte < 32 || kReserved.find(static_cast<char>(byte)) != ByteView::npos;
}

}  // namespace

int CheckFileName(ByteView name) {
  // This must precede the loop, where the colon of "C:murvo.dat" would give "Bad file name"
  // instead.
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') {
    return failure::kDeviceUnavailable;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (IsForbidden(ByteAt(name, i))) return failure::kBadFileName;
  }
  return 0;
}

SplitName SplitFileName(ByteView name) {
  SplitName split;
  split.from_root = !name.empty() && IsSeparator(name.front());
  split.ends_with_separator = !name.empty() && IsSeparator(name.back());
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (end > start) split.components.emplace_back(name.substr(start, end - start));
    // Steps over the separator. In "a//b" the second round starts at 2 and ends there too, so no
    // component is added.
    start = end + 1;
  }
  return split;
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

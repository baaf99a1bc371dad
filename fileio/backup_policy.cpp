/*
 * Turns the command line's and the environment's wishes into a kind and a suffix, then those into
 * a file name. DecideBackup settles the suffix, then the kind, for which ReadBackupControl
 * searches the word table; BackupName takes the resulting choice with the directory's names. Usage
 * errors travel back as text in the result, and the kind beside them stays kNone.
 */
#include "fileio/backup_policy.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace murvo {

namespace {

struct ControlWord {
  std::string_view word;
  BackupKind kind;
};

// In the order GNU lists them, pairs of the same meaning together.
constexpr std::array<ControlWord, 8> kControlWords = {{
    {"none", BackupKind::kNone},
    {"off", BackupKind::kNone},
    {"simple", BackupKind::kSimple},
    {"never", BackupKind::kSimple},
    {"existing", BackupKind::kExisting},
    {"nil", BackupKind::kExisting},
    {"numbered", BackupKind::kNumbered},
    {"t", BackupKind::kNumbered},
}};

// Spelled out by hand: a change to kControlWords has to be made here too.
constexpr std::string_view kValidWords =
    " (valid: 'none', 'off'; 'simple', 'never'; 'existing', 'nil'; 'numbered', 't')";

bool UsableSuffix(std::string_view suffix) {
  return !suffix.empty() && suffix.find('/') == std::string_view::npos;
}

std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// N of an entry named BASE.~N~, N a decimal number without leading zeros; 0 for any other.
std::uint64_t BackupNumber(std::string_view entry, std::string_view base) {
  if (!entry.starts_with(base)) return 0;
  std::string_view rest = entry.substr(base.size());
  // ".~" and ".~~" both pass the first two tests, as their tildes serve twice; the shortest real
  // ending, ".~1~", has four characters.
  if (!rest.starts_with(".~") || !rest.ends_with('~') || rest.size() < 4) return 0;
  // Cuts ".~" in front and "~" behind: of the five characters of ".~10~" the two from index 2
  // remain, "10".
  rest = rest.substr(2, rest.size() - 3);
  if (rest.front() == '0') return 0;
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  // Digits must fill the whole rest, so "99x" counts as no number, and neither does one too large
  // for 64 bits.
  if (error != std::errc{} || end != rest.data() + rest.size()) return 0;
  return number;
}

}  // namespace

ControlReading ReadBackupControl(std::string_view word, std::string_view context) {
  std::optional<BackupKind> found;
  bool ambiguous = false;
  for (const ControlWord& control : kControlWords) {
    if (control.word == word) return {control.kind, std::nullopt};
    // The empty word begins every control word; skipped here, it ends up as invalid instead of
    // ambiguous.
    if (word.empty() || !control.word.starts_with(word)) continue;
    // Doubt is about kinds, not words: "n" meets "none" and then "never", which differ in kind,
    // while "no" meets only "none".
    if (found && *found != control.kind) ambiguous = true;
    found = control.kind;
  }
  if (found && !ambiguous) return {*found, std::nullopt};
  const std::string what = ambiguous ? "ambiguous" : "invalid";
  return {BackupKind::kNone, what + " argument '" + std::string(word) + "' for '" +
                                 std::string(context) + "'" + std::string(kValidWords)};
}

BackupDecision DecideBackup(const BackupRequest& request, const char* version_control,
                            const char* simple_backup_suffix) {
  BackupDecision decision;
  if (request.suffix) {
    if (!UsableSuffix(*request.suffix)) {
      decision.error = "--suffix '" + *request.suffix +
                       "': a backup suffix must be a non-empty name without a slash";
      return decision;
    }
    decision.choice.suffix = *request.suffix;
  } else if (simple_backup_suffix != nullptr && UsableSuffix(simple_backup_suffix)) {
    decision.choice.suffix = simple_backup_suffix;
  }
  // The suffix is already set and checked by now, but VERSION_CONTROL is not looked at, so a bad
  // word there is no error unless a backup was asked for.
  if (!request.asked) return decision;
  ControlReading reading{BackupKind::kExisting, std::nullopt};
  if (request.control) {
    reading = ReadBackupControl(*request.control, "backup type");
  } else if (version_control != nullptr && *version_control != '\0') {
    reading = ReadBackupControl(version_control, "$VERSION_CONTROL");
  }
  if (reading.error) {
    decision.error = std::move(reading.error);
    return decision;
  }
  decision.choice.kind = reading.kind;
  return decision;
}

std::string BackupName(const BackupChoice& choice, const std::string& path,
                       std::span<const std::string> directory_entries) {
  if (choice.kind == BackupKind::kNone) return {};
  std::uint64_t highest = 0;
  // A simple backup ignores the entries; highest stays 0.
  if (choice.kind != BackupKind::kSimple) {
    const std::string base = LastComponent(path);
    for (const std::string& entry : directory_entries) {
      highest = std::max(highest, BackupNumber(entry, base));
    }
  }
  const bool numbered =
      choice.kind == BackupKind::kNumbered || (choice.kind == BackupKind::kExisting && highest > 0);
  // Built on the full path, not the last component, so the backup lands beside the file.
  if (!numbered) return path + choice.suffix;
  return path + ".~" + std::to_string(highest + 1) + "~";
}

}  // namespace murvo

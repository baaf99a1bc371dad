/*
 * Checks the backup rules through two tables, one of decisions and one of names, with a
 * parameterised test running over each. The functions under test get their environment values and
 * directory entries as arguments, so the rows need no real files or variables. A new case is a new
 * row, whose name becomes part of the test's name.
 */
#include "fileio/backup_policy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murvo {
namespace {

// One call of DecideBackup and its outcome. The environment fields may be null, which stands for
// an unset variable.
struct DecisionCase {
  const char* name;
  BackupRequest request;
  const char* version_control;
  const char* simple_backup_suffix;
  BackupKind kind;
  const char* suffix;
  const char* error;  // a part of the usage error, or null
};

class BackupDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(BackupDecisions, Decides) {
  const DecisionCase& c = GetParam();
  const BackupDecision decision =
      DecideBackup(c.request, c.version_control, c.simple_backup_suffix);
  if (c.error != nullptr) {
    ASSERT_TRUE(decision.error.has_value());
    // Searches for a part of the message, so a row can leave out the long list of valid words.
    EXPECT_NE(decision.error->find(c.error), std::string::npos) << *decision.error;
    EXPECT_EQ(decision.choice.kind, BackupKind::kNone);
    // Rows with an error end here: their suffix field is not compared.
    return;
  }
  // The message is dereferenced only when the assertion fails, which is just when there is an
  // error to print.
  ASSERT_FALSE(decision.error.has_value()) << *decision.error;
  EXPECT_EQ(decision.choice.kind, c.kind);
  EXPECT_EQ(decision.choice.suffix, c.suffix);
}

// The braces of a request hold asked, control and suffix. An empty pair means the option was not
// given, while "" means it was given empty: EmptyControl is therefore an error, although an empty
// environment value in EmptyEnvironmentIsExisting is simply passed over. NotAsked expects ".old"
// because the suffix is settled even when no backup is wanted.
const std::vector<DecisionCase> kDecisions = {
    {"NotAsked", {}, "numbered", ".old", BackupKind::kNone, ".old", nullptr},
    {"BareIsExisting", {true, {}, {}}, nullptr, nullptr, BackupKind::kExisting, "~", nullptr},
    {"EmptyEnvironmentIsExisting", {true, {}, {}}, "", "", BackupKind::kExisting, "~", nullptr},
    {"EnvironmentControl", {true, {}, {}}, "t", nullptr, BackupKind::kNumbered, "~", nullptr},
    {"ControlBeatsEnvironment",
     {true, "simple", {}},
     "numbered",
     nullptr,
     BackupKind::kSimple,
     "~",
     nullptr},
    {"None", {true, "none", {}}, nullptr, nullptr, BackupKind::kNone, "~", nullptr},
    {"Off", {true, "off", {}}, nullptr, nullptr, BackupKind::kNone, "~", nullptr},
    {"Never", {true, "never", {}}, nullptr, nullptr, BackupKind::kSimple, "~", nullptr},
    {"Nil", {true, "nil", {}}, nullptr, nullptr, BackupKind::kExisting, "~", nullptr},
    {"Abbreviated", {true, "nu", {}}, nullptr, nullptr, BackupKind::kNumbered, "~", nullptr},
    {"AbbreviatedExisting",
     {true, "ex", {}},
     nullptr,
     nullptr,
     BackupKind::kExisting,
     "~",
     nullptr},
    {"Ambiguous",
     {true, "n", {}},
     nullptr,
     nullptr,
     BackupKind::kNone,
     "~",
     "ambiguous argument 'n' for 'backup type'"},
    {"Invalid",
     {true, "bogus", {}},
     nullptr,
     nullptr,
     BackupKind::kNone,
     "~",
     "invalid argument 'bogus' for 'backup type' (valid: 'none', 'off'"},
    {"InvalidEnvironment",
     {true, {}, {}},
     "bogus",
     nullptr,
     BackupKind::kNone,
     "~",
     "invalid argument 'bogus' for '$VERSION_CONTROL'"},
    {"EmptyControl",
     {true, "", {}},
     nullptr,
     nullptr,
     BackupKind::kNone,
     "~",
     "invalid argument '' for 'backup type'"},
    {"SuffixAsksForBackup",
     {true, {}, ".bak"},
     nullptr,
     ".old",
     BackupKind::kExisting,
     ".bak",
     nullptr},
    {"EnvironmentSuffix", {true, {}, {}}, nullptr, ".old", BackupKind::kExisting, ".old", nullptr},
    {"EnvironmentSuffixWithSlash",
     {true, {}, {}},
     nullptr,
     "/tmp/x",
     BackupKind::kExisting,
     "~",
     nullptr},
    {"EmptySuffix",
     {true, {}, ""},
     nullptr,
     nullptr,
     BackupKind::kNone,
     "~",
     "--suffix '': a backup suffix must be a non-empty name without a slash"},
    {"SuffixWithSlash",
     {true, {}, "/../x"},
     nullptr,
     nullptr,
     BackupKind::kNone,
     "~",
     "a backup suffix must be"},
};

// gtest builds test names from these strings, so they must be unique within the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gnu, BackupDecisions, ::testing::ValuesIn(kDecisions),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The entries are bare names, as a directory lists them, while the expected name carries the
// path's directory.
struct NameCase {
  const char* name;
  BackupKind kind;
  std::vector<std::string> entries;
  const char* expected;
};

class BackupNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(BackupNames, Names) {
  const NameCase& c = GetParam();
  // The suffix is ".bak" and not the default "~", so a name built with the default would be
  // noticed. The "game/" in front makes the function strip the directory before it compares
  // entries.
  EXPECT_EQ(BackupName({c.kind, ".bak"}, "game/murvo.exe", c.entries), c.expected);
}

// In NumberedHighest only 9 and 10 count, and 10 + 1 gives 11; compared as text, "9" would beat
// "10". The others fail one by one: "02" has a leading zero, "99x" a letter, "xmurvo.exe" another
// beginning, ".~~" no digits and ".~7" no closing tilde. OtherFilesNumbers shows that another
// file's backups do not switch kExisting to numbers.
const std::vector<NameCase> kNames = {
    {"None", BackupKind::kNone, {"murvo.exe.~1~"}, ""},
    {"Simple", BackupKind::kSimple, {"murvo.exe.~4~"}, "game/murvo.exe.bak"},
    {"ExistingWithoutNumbered",
     BackupKind::kExisting,
     {"murvo.exe", "murvo.exe.bak"},
     "game/murvo.exe.bak"},
    {"ExistingWithNumbered", BackupKind::kExisting, {"murvo.exe.~2~"}, "game/murvo.exe.~3~"},
    {"NumberedFirst", BackupKind::kNumbered, {"murvo.exe"}, "game/murvo.exe.~1~"},
    // The highest number wins, counted as a number; names that only look alike do not count.
    {"NumberedHighest",
     BackupKind::kNumbered,
     {"murvo.exe.~9~", "murvo.exe.~10~", "murvo.exe.~02~", "murvo.exe.~99x~", "xmurvo.exe.~50~",
      "murvo.exe.~~", "murvo.exe.~7"},
     "game/murvo.exe.~11~"},
    {"OtherFilesNumbers", BackupKind::kExisting, {"murvo.dat.~5~"}, "game/murvo.exe.bak"},
};

INSTANTIATE_TEST_SUITE_P(Gnu, BackupNames, ::testing::ValuesIn(kNames),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace murvo

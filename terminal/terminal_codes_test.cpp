#include "terminal/terminal_codes.hpp"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <set>
#include <string>

namespace murvo {
namespace {

bool Listed(const char* const* names, const std::string& name) {
  for (; *names != nullptr; ++names) {
    if (name == *names) return true;
  }
  return false;
}

// A misspelt name reads as "the description lacks it", which no terminal test would notice
// on a description that does lack it: each standard name must be one terminfo knows, of the
// kind the table says.
TEST(TermCodesTest, EveryStandardNameIsTerminfosOwnOfItsKind) {
  std::set<std::string> seen;
  for (const TermCodeEntry& entry : kTermCodes) {
    EXPECT_TRUE(seen.insert(entry.name).second) << entry.name << " is in the table twice";
    switch (entry.type) {
      case TermCodeType::kFlag:
        EXPECT_TRUE(Listed(boolnames, entry.name)) << entry.name;
        break;
      case TermCodeType::kNumber:
        EXPECT_TRUE(Listed(numnames, entry.name)) << entry.name;
        break;
      case TermCodeType::kString:
        EXPECT_TRUE(Listed(strnames, entry.name)) << entry.name;
        break;
      case TermCodeType::kExtendedString:
        EXPECT_FALSE(Listed(strnames, entry.name)) << entry.name << " is a standard name";
        break;
    }
  }
}

}  // namespace
}  // namespace murvo

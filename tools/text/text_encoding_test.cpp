#include "tools/text/text_encoding.hpp"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace murvo::tool {
namespace {

TEST(TextEncoding, TellsUtf16ByItsMarkOrItsNulBytes) {
  struct Case {
    ByteString text;
    bool utf16;
    std::string ascii_start;  // of at most 8 characters
  };
  const Case cases[] = {
      {"\xFF\xFE"
       "J\0A\0S\0C\0-\0P\0A\0L\0\r\0\n\0"s,
       true, "JASC-PAL"},
      {"\xFE\xFF\0G\0I\0M\0P"s, true, "GIMP"},
      {"w\0e\0a\0p\0o\0n\0"s, true, "weapon"},  // no mark, little end first
      {"\0w\0e"s, true, "we"},                  // no mark, big end first
      {"\xFF\xFE"
       "a\0\x3A\x04"
       "b\0"s,
       true, "a"},  // stops at the first character beyond ASCII
      {"weapon,name\n", false, ""},
      {"\xEF\xBB\xBFweapon", false, ""},  // UTF-8, with its own mark
      {"\0\0\0\0"s, false, ""},           // zeros, as a black raw palette begins
      {"a", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LooksLikeUtf16(c.text), c.utf16) << c.text;
    EXPECT_EQ(Utf16AsciiStart(c.text, 8), c.ascii_start) << c.text;
  }
}

TEST(TextEncoding, TellsLinesThatEndInACarriageReturnAlone) {
  EXPECT_TRUE(HasCrOnlyLinesStartingWith("JASC-PAL\r0100\r256\r", "JASC-PAL"));
  EXPECT_TRUE(HasCrOnlyLinesStartingWith("\xEF\xBB\xBFJASC-PAL \r0100\r", "JASC-PAL"));
  EXPECT_FALSE(HasCrOnlyLinesStartingWith("JASC-PAL\r\n0100\r\n", "JASC-PAL"));
  EXPECT_FALSE(HasCrOnlyLinesStartingWith("JASC-PAL\n0100\r", "JASC-PAL"));
  EXPECT_FALSE(HasCrOnlyLinesStartingWith("GIMP Palette\r", "JASC-PAL"));
  EXPECT_FALSE(HasCrOnlyLinesStartingWith("JASC-PAL", "JASC-PAL"));
}

}  // namespace
}  // namespace murvo::tool

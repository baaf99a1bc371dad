#include "tools/text/message_text.hpp"

#include <gtest/gtest.h>

namespace murvo::tool {
namespace {

TEST(MessageText, ControlsAndBrokenUtf8AreShownEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain \xC3\xA9 \xE2\x96\x88", "plain \xC3\xA9 \xE2\x96\x88"},  // é and a block glyph
      {"\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},                      // a title change
      {"a\rb\nc\x7F", "a\\x0Db\\x0Ac\\x7F"},
      {"\xC2\x9B[31m", "\\xC2\\x9B[31m"},   // the C1 CSI in UTF-8
      {"\x9B[2J", "\\x9B[2J"},              // and as a lone byte
      {"\xE2\x96", "\\xE2\\x96"},           // cut off
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedForTerminal(c.text), c.shown) << c.shown;
}

TEST(MessageText, QuotedCellsAreCutAtACharacterWithAMark) {
  EXPECT_EQ(QuotedCell("NAIL GUN"), "\"NAIL GUN\"");
  EXPECT_EQ(QuotedCell(std::string(41, 'x')), "\"" + std::string(40, 'x') + "...\"");
  EXPECT_EQ(QuotedCell(std::string(40, 'x')), "\"" + std::string(40, 'x') + "\"");
  EXPECT_EQ(QuotedCell("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\"\xC3\xA9\xC3\xA9...\"");
  EXPECT_EQ(QuotedCell("\x1B[2J", 2), "\"\\x1B[...\"");
}

}  // namespace
}  // namespace murvo::tool

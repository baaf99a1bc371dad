#include "tools/palettes/gpl_palette.hpp"

#include <gtest/gtest.h>

#include "tools/palettes/palette_test_support.hpp"

namespace murvo::tool {
namespace {

using palette_testing::Refusal;

// A palette as GIMP's documentation describes it and people write it: header lines,
// comments (also between colours and indented), blank lines, colours with and without
// names, names with blanks and digits, tab and blank separators, CR LF from Windows.
TEST(GplPalette, ReadsHeadersCommentsBlankLinesAndNames) {
  const std::vector<Colour> colours = DecodeGplPalette(
      "GIMP Palette\n"
      "Name: Murvo night\n"
      "Columns: 4\n"
      "# exported by hand\n"
      "#\n"
      "\n"
      "  0   0   0\tBlack\n"
      "255 255 255 White as snow 2\n"
      "   # a comment between colours\n"
      "\r\n"
      "12\t34\t56\r\n"
      "1 2 3");
  const std::vector<Colour> expected = {{0, 0, 0}, {255, 255, 255}, {12, 34, 56}, {1, 2, 3}};
  EXPECT_EQ(colours, expected);
  EXPECT_EQ(DecodeGplPalette("\xEF\xBB\xBFGIMP Palette\r\n7 8 9\r\n"),
            (std::vector<Colour>{{7, 8, 9}}));
}

TEST(GplPalette, ABadLineIsRefusedByItsNumber) {
  const struct {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"", "an empty file, not a GIMP palette"},
      {"GIMP palette\n1 2 3\n", "line 1: expected \"GIMP Palette\", found \"GIMP palette\""},
      {"GIMP Palette\nName: x\n# only words\n", "a GIMP palette without colours"},
      {"GIMP Palette\nColumns: many\n1 2 3\n",
       "line 2: Columns: \"many\" is not a number from 0 to 256"},
      {"GIMP Palette\nColumns: 300\n", "line 2: Columns: \"300\" is not a number from 0 to 256"},
      {"GIMP Palette\n1 2 3\nName: late\n",
       "line 3: \"Name: late\" is not a colour (red green blue [name])"},
      {"GIMP Palette\n1 2\n", "line 2: \"1 2\" is not a colour (red green blue [name])"},
      {"GIMP Palette\n\n\n1 2 300 Red\n", "line 4: \"300\" is not an intensity from 0 to 255"},
      {"GIMP Palette\n1 -2 3\n", "line 2: \"-2\" is not an intensity from 0 to 255"},
      {"GIMP Palette\n1.5 2 3\n", "line 2: \"1.5\" is not an intensity from 0 to 255"},
      // Quoted as every message quotes a piece of the user's file: 40 characters at most,
      // UTF-8 kept, control bytes escaped.
      {"GIMP Palette\nred,green,blue,and,then,some,more,words,past,forty 1\n",
       "line 2: \"red,green,blue,and,then,some,more,words,...\" is not a colour (red green "
       "blue [name])"},
      {"GIMP Palette\nrot \xC3\xBC\x07\n",
       "line 2: \"rot \xC3\xBC\\x07\" is not a colour (red green blue [name])"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal([&] { DecodeGplPalette(c.text); }), c.refusal) << c.text;
  }
}

TEST(GplPalette, WritesWhatItReadsBackWithTheIndexAsEachName) {
  const GameColours colours = palette_testing::Distinct();
  const ByteString text = EncodeGplPalette(colours, "sun\nset");
  EXPECT_TRUE(
      text.starts_with("GIMP Palette\nName: sun?set\nColumns: 16\n#\n"
                       "  0 255   0\tIndex 0\n  1 254   7\tIndex 1\n"))
      << text.substr(0, 120);
  const std::vector<Colour> back = DecodeGplPalette(text);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), colours.begin(), colours.end()));
}

}  // namespace
}  // namespace murvo::tool

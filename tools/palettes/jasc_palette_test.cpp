/*
 * Pins down the JASC-PAL reader and writer with literal files: accepted layouts, the exact text of
 * refusals, and a round trip of 256 colours. Refusal runs a call and yields the message of its
 * error, so a changed wording fails here as much as a changed rule.
 */
#include "tools/palettes/jasc_palette.hpp"

#include <gtest/gtest.h>

#include "tools/palettes/palette_test_support.hpp"

namespace murvo::tool {
namespace {

using palette_testing::Refusal;

// As Paint Shop Pro writes it, CR LF line ends; and as a Unix editor leaves it after a hand
// edit: LF ends, a byte order mark, blanks and tabs, blank lines, no final line end.
TEST(JascPalette, ReadsTheFileAsItsWritersAndAHandEditLeaveIt) {
  const std::vector<Colour> written =
      DecodeJascPalette("JASC-PAL\r\n0100\r\n3\r\n0 0 0\r\n255 128 7\r\n16 32 64\r\n");
  const std::vector<Colour> expected = {{0, 0, 0}, {255, 128, 7}, {16, 32, 64}};
  EXPECT_EQ(written, expected);
  // The blank lines come after the count; one between the three header lines would be refused.
  EXPECT_EQ(DecodeJascPalette("\xEF\xBB\xBFJASC-PAL \n0100\n 3\n\n0\t0  0\n\n  255 128 7 \n"
                              "16 32 64\n\n\n"),
            expected);
  EXPECT_EQ(DecodeJascPalette("JASC-PAL\n0100\n1\n9 8 7"), (std::vector<Colour>{{9, 8, 7}}));
}

TEST(JascPalette, ABadLineIsRefusedByItsNumber) {
  const struct {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"", "an empty file, not a JASC-PAL palette"},
      {"JASC-PAL\n0100\n", "line 2: the file ends inside the header"},
      {"JASC-PAL1\n0100\n1\n0 0 0\n", "line 1: expected JASC-PAL, found \"JASC-PAL1\""},
      {"JASC-PAL\n0200\n1\n0 0 0\n", "line 2: version \"0200\", not 0100"},
      {"JASC-PAL\n0100\n-1\n0 0 0\n", "line 3: expected the colour count, found \"-1\""},
      {"JASC-PAL\n0100\n0\n", "line 3: a palette of no colours"},
      {"JASC-PAL\n0100\n2\n1 2 3\n\n1 2 256\n",
       "line 6: \"256\" is not an intensity from 0 to 255"},
      {"JASC-PAL\n0100\n1\n1 2 0x3\n", "line 4: \"0x3\" is not an intensity from 0 to 255"},
      {"JASC-PAL\n0100\n1\n1 2 3 255\n", "line 4: 4 values; a colour is red, green and blue"},
      {"JASC-PAL\n0100\n1\n1,2,3\n", "line 4: 1 value; a colour is red, green and blue"},
      {"JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n", "line 5: more colours than the 1 of line 3"},
      {"JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n", "line 3 announces 3 colours; the file holds 2"},
      {"JASC-PAL\n0100\n1\n1 2 \x1b[2J\n",
       "line 4: \"\\x1B[2J\" is not an intensity from 0 to 255"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal([&] { DecodeJascPalette(c.text); }), c.refusal) << c.text;
  }
}

TEST(JascPalette, WritesWhatItReadsBack) {
  const GameColours colours = palette_testing::Distinct();
  const ByteString text = EncodeJascPalette(colours);
  EXPECT_TRUE(text.starts_with("JASC-PAL\r\n0100\r\n256\r\n0 255 0\r\n1 254 7\r\n"));
  // The CR LF at the front of the pattern makes the last colour a whole line; the one at its end
  // requires the final line end.
  EXPECT_TRUE(text.ends_with("\r\n255 0 249\r\n"));
  const std::vector<Colour> back = DecodeJascPalette(text);
  // The form with four iterators also compares lengths, so a lost or extra colour fails.
  EXPECT_TRUE(std::equal(back.begin(), back.end(), colours.begin(), colours.end()));
}

}  // namespace
}  // namespace murvo::tool

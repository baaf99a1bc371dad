/*
 * Checks the choice of style and the colour matching with tables of cases, and the rendered text
 * line by line. Lines splits a rendering and checks that it ends with a line end; Visible strips
 * the colour sequences so that widths and digits can be compared as a reader sees them. The exact
 * sequences are then compared for two chosen cells.
 */
#include "tools/palettes/palette_show.hpp"

#include <gtest/gtest.h>

#include "tools/palettes/palette_test_support.hpp"

namespace murvo::tool {
namespace {

TEST(PaletteShow, ColourOnlyOnATerminalAndOnlyWhenNotRefused) {
  const struct {
    bool terminal;
    const char* no_color;
    const char* colorterm;
    ShowStyle style;
  } cases[] = {
      {true, nullptr, nullptr, ShowStyle::kXtermColours},
      {true, nullptr, "truecolor", ShowStyle::kTrueColour},
      {true, nullptr, "24bit", ShowStyle::kTrueColour},
      {true, nullptr, "TrueColor", ShowStyle::kXtermColours},
      {true, nullptr, "yes", ShowStyle::kXtermColours},
      {true, "", "truecolor", ShowStyle::kTrueColour},  // set but empty: no refusal
      {true, "1", "truecolor", ShowStyle::kPlainTable},
      {true, "0", nullptr, ShowStyle::kPlainTable},  // any value at all
      {false, nullptr, "truecolor", ShowStyle::kPlainTable},
  };
  for (const auto& c : cases) {
    // An unset variable is a null pointer, which must not be streamed as text, so the message says
    // "unset".
    EXPECT_EQ(ChooseShowStyle(c.terminal, c.no_color, c.colorterm), c.style)
        << c.terminal << " " << (c.no_color ? c.no_color : "unset") << " "
        << (c.colorterm ? c.colorterm : "unset");
  }
}

TEST(PaletteShow, NearestOfTheXtermCubeAndGreys) {
  // The cases sit close to where the answer changes. Blue 114 is 19 from level 95 and 21 from 135,
  // so it gives 16 + 1 = 17; 116 is the other way round and gives 18. For {0, 0, 47} the cube's
  // best is black at 2209, but grey 18 is at 1489, so 233 wins.
  const struct {
    Colour colour;
    int index;
  } cases[] = {
      {{0, 0, 0}, 16},      {{255, 255, 255}, 231}, {{255, 0, 0}, 196},
      {{95, 135, 175}, 67}, {{100, 130, 180}, 67},  {{0, 0, 114}, 17},
      {{0, 0, 116}, 18},    {{128, 128, 128}, 244},  // grey 244 is 128, the cube's 102 is 135
      {{8, 8, 8}, 232},     {{238, 238, 238}, 255}, {{250, 250, 250}, 231},
      {{3, 3, 3}, 16},      {{0, 0, 47}, 233},  // a dark blue is nearer to a dark grey
  };
  for (const auto& c : cases) {
    // The casts make the channels print as numbers; a std::uint8_t would be streamed as a
    // character.
    EXPECT_EQ(NearestXtermColour(c.colour), c.index)
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
  }
}

// What a terminal shows of a line: its text without the SGR sequences.
std::string Visible(std::string_view line) {
  std::string text;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line.substr(at, 2) == "\x1b[") {
      // Moves to the closing 'm', which the loop's own increment then steps over. A sequence that
      // never closes drops the rest of the line.
      at = line.find('m', at);
      if (at == std::string_view::npos) break;
      continue;
    }
    text += line[at];
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // After the last line end, start equals the text's size; "ab\ncd" would stop at 3 of 5. EXPECT
  // is used because ASSERT cannot return from a function that has a result.
  EXPECT_EQ(start, text.size()) << "the last line has no line end";
  return lines;
}

TEST(PaletteShow, APlainTableOfIndexAndHexadecimalColour) {
  const std::vector<std::string> lines =
      Lines(RenderPalette(palette_testing::Distinct(), ShowStyle::kPlainTable));
  // ASSERT, so that a short table stops the test before the fixed indexes below are read.
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines[0], "  0 #00ff00");
  EXPECT_EQ(lines[10], " 10 #0af546");
  EXPECT_EQ(lines[255], "255 #ff00f9");
}

// Each row: 16 cells of 4 columns in the palette's colours, the index right-aligned in
// dark or light digits, the colours reset at the row's end.
TEST(PaletteShow, AGridOfSixteenRowsThatFitsEightyColumns) {
  GameColours colours{};
  colours[0] = {255, 255, 255};
  // Brightness 123810 is just under the threshold of 128000, so this green takes light digits. Its
  // nearest cube levels are 0, 215 and 0, which gives 16 + 6 * 4 = 40.
  colours[17] = {10, 200, 30};
  for (const ShowStyle style : {ShowStyle::kTrueColour, ShowStyle::kXtermColours}) {
    const std::vector<std::string> lines = Lines(RenderPalette(colours, style));
    ASSERT_EQ(lines.size(), 16u);
    for (const std::string& line : lines) {
      EXPECT_TRUE(line.ends_with("\x1b[0m"));
      const std::string visible = Visible(line);
      EXPECT_EQ(visible.size(), 64u) << visible;
    }
    EXPECT_EQ(Visible(lines[0]),
              "   0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15");
    // Cut after the first cell's digits, keeping the sequences before them. The sequences hold no
    // spaces, so the search can only match the padded index.
    const std::string first = lines[0].substr(0, lines[0].find("   0") + 4);
    // Starts at cell 16's digits, so what follows them is the whole of cell 17, colours included.
    const std::string seventeen = lines[1].substr(lines[1].find("  16"));
    if (style == ShowStyle::kTrueColour) {
      EXPECT_EQ(first, "\x1b[38;2;0;0;0m\x1b[48;2;255;255;255m   0");
      EXPECT_TRUE(seventeen.starts_with("  16\x1b[38;2;255;255;255m\x1b[48;2;10;200;30m  17"));
    } else {
      EXPECT_EQ(first, "\x1b[38;5;16m\x1b[48;5;231m   0");
      EXPECT_TRUE(seventeen.starts_with("  16\x1b[38;5;231m\x1b[48;5;40m  17")) << seventeen;
    }
  }
}

}  // namespace
}  // namespace murvo::tool

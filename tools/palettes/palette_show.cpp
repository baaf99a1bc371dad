/*
 * Turns a palette into text, either a plain table or a grid of coloured terminal cells.
 * ChooseShowStyle settles the style from the terminal and its environment, and RenderPalette then
 * walks the palette in index order. For the coloured styles it has Cell draw each entry, with
 * IsLight choosing the digits' ink and NearestXtermColour standing in for the exact colour when
 * only 256 are available. Nothing is kept between calls.
 */
#include "tools/palettes/palette_show.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace murvo::tool {

namespace {

constexpr int kCellsARow = 16;
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeFirst = 16;
constexpr int kGreyFirst = 232;
constexpr int kGreys = 24;

int Squared(int value) {
  return value * value;
}

// Left squared, since comparing distances needs no root; the largest, 3 * 255 * 255 = 195075, fits
// an int.
int Distance(const Colour& colour, int red, int green, int blue) {
  return Squared(colour.red - red) + Squared(colour.green - green) + Squared(colour.blue - blue);
}

// The cube level nearest to an intensity.
int NearestLevel(std::uint8_t intensity) {
  int best = 0;
  for (int level = 1; level < static_cast<int>(kCubeLevels.size()); ++level) {
    // Strictly nearer, so a tie keeps the lower level: 115 is 20 from both 95 and 135 and gives
    // 95.
    if (std::abs(kCubeLevels[level] - intensity) < std::abs(kCubeLevels[best] - intensity)) {
      best = level;
    }
  }
  return best;
}

// Dark digits on a light cell, light digits on a dark one (by perceived brightness).
bool IsLight(const Colour& colour) {
  // The weights add up to 1000, hence the scaled threshold: full green gives 149685 and is light,
  // full red 76245 and is dark.
  return 299 * colour.red + 587 * colour.green + 114 * colour.blue >= 128 * 1000;
}

std::string Cell(const Colour& colour, int index, ShowStyle style) {
  std::array<char, 64> text{};
  const bool light = IsLight(colour);
  if (style == ShowStyle::kTrueColour) {
    const int ink = light ? 0 : 255;
    std::snprintf(text.data(), text.size(), "\x1b[38;2;%d;%d;%dm\x1b[48;2;%d;%d;%dm%4d", ink, ink,
                  ink, colour.red, colour.green, colour.blue, index);
  } else {
    const int ink = light ? kCubeFirst : kCubeFirst + 215;  // the cube's black and white
    std::snprintf(text.data(), text.size(), "\x1b[38;5;%dm\x1b[48;5;%dm%4d", ink,
                  NearestXtermColour(colour), index);
  }
  return text.data();
}

}  // namespace

ShowStyle ChooseShowStyle(bool to_terminal, const char* no_color, const char* colorterm) {
  if (!to_terminal || (no_color != nullptr && *no_color != '\0')) return ShowStyle::kPlainTable;
  // A null pointer must not reach string_view, which would read through it.
  const std::string_view depth = colorterm != nullptr ? colorterm : "";
  if (depth == "truecolor" || depth == "24bit") return ShowStyle::kTrueColour;
  return ShowStyle::kXtermColours;
}

std::uint8_t NearestXtermColour(const Colour& colour) {
  const int r = NearestLevel(colour.red);
  const int g = NearestLevel(colour.green);
  const int b = NearestLevel(colour.blue);
  // Taking each channel's nearest level by itself gives the nearest cube colour, because the
  // squared distance is a sum over channels.
  int best = kCubeFirst + 36 * r + 6 * g + b;
  int best_distance = Distance(colour, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  for (int grey = 0; grey < kGreys; ++grey) {
    const int level = 8 + 10 * grey;
    // A tie stays with the cube: {4, 4, 4} is 48 from both black and grey 8, and gives 16.
    if (const int distance = Distance(colour, level, level, level); distance < best_distance) {
      best = kGreyFirst + grey;
      best_distance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::string RenderPalette(const GameColours& colours, ShowStyle style) {
  std::string text;
  for (int index = 0; index < static_cast<int>(colours.size()); ++index) {
    const Colour& colour = colours[static_cast<std::size_t>(index)];
    if (style == ShowStyle::kPlainTable) {
      std::array<char, 32> line{};
      std::snprintf(line.data(), line.size(), "%3d #%02x%02x%02x\n", index, colour.red,
                    colour.green, colour.blue);
      text += line.data();
      continue;
    }
    text += Cell(colour, index, style);
    // The reset comes before the line end so that the background does not run on past the cell.
    // Index 255 closes the last row.
    if (index % kCellsARow == kCellsARow - 1) text += "\x1b[0m\n";
  }
  return text;
}

}  // namespace murvo::tool

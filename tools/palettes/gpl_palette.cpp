/*
 * Writes and reads palettes in GIMP's text format. Encoding puts out a fixed header and one line
 * per colour. Decoding checks the header line, then takes the rest line by line, skipping blanks
 * and comments, and stops with a ToolError at the first line it cannot read. It sets no upper
 * limit on the number of colours.
 */
#include "tools/palettes/gpl_palette.hpp"

#include <array>
#include <cstdio>

#include "tools/palettes/palette_text.hpp"
#include "tools/text/cell_numbers.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

constexpr int kColumns = 16;  // the game's palette is best seen as 16 rows of 16
constexpr std::size_t kMostColumns = 256;

[[noreturn]] void Refuse(const TextLine& line, const std::string& what) {
  throw ToolError(AtLine(line, what));
}

// The value is checked and then dropped, since it affects only how a palette is displayed. "16"
// and "0" pass; "300" and "1 6" are refused.
void CheckColumns(const TextLine& line, std::string_view value) {
  const std::vector<std::string_view> words = Words(value);
  const std::optional<std::size_t> columns =
      words.size() == 1 ? ReadDigits(words[0], 3) : std::nullopt;
  if (!columns || *columns > kMostColumns) {
    Refuse(line, "Columns: " + QuotedCell(TrimBlanks(value)) + " is not a number from 0 to 256");
  }
}

// Words after the third are the colour's name and are ignored: "255 128 0 Dark orange" gives 255,
// 128, 0.
Colour ReadColour(const TextLine& line, const std::vector<std::string_view>& words) {
  if (words.size() < 3) {
    Refuse(line, QuotedCell(TrimBlanks(line.text)) + " is not a colour (red green blue [name])");
  }
  std::array<std::uint8_t, 3> channels{};
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const std::optional<std::uint8_t> value = ReadIntensity(words[i]);
    if (!value) Refuse(line, QuotedCell(words[i]) + " is not an intensity from 0 to 255");
    channels[i] = *value;
  }
  return {channels[0], channels[1], channels[2]};
}

}  // namespace

ByteString EncodeGplPalette(std::span<const Colour> colours, std::string_view name) {
  ByteString text = std::string(kGplHeader) + "\nName: ";
  // A line break in the name would start a new line of the file, so control characters become "?".
  // The cast keeps bytes from 0x80 up, as in UTF-8, from counting as negative and being replaced.
  for (const char c : name) text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  text += "\nColumns: " + std::to_string(kColumns) + "\n#\n";
  for (std::size_t index = 0; index < colours.size(); ++index) {
    // The longest line, with a 20-digit index, takes 40 bytes with its NUL.
    std::array<char, 48> line{};
    std::snprintf(line.data(), line.size(), "%3u %3u %3u\tIndex %zu\n",
                  unsigned{colours[index].red}, unsigned{colours[index].green},
                  unsigned{colours[index].blue}, index);
    text += line.data();
  }
  return text;
}

std::vector<Colour> DecodeGplPalette(ByteView text) {
  if (auto problem = TextFormProblem(text, kGplHeader)) throw ToolError(*problem);
  LineReader lines(text);
  const std::optional<TextLine> first = lines.Next();
  if (!first) throw ToolError("an empty file, not a GIMP palette");
  if (TrimBlanks(first->text) != kGplHeader) {
    Refuse(*first, "expected \"GIMP Palette\", found " + QuotedCell(first->text));
  }
  std::vector<Colour> colours;
  while (const std::optional<TextLine> line = lines.Next()) {
    const std::string_view content = TrimBlanks(line->text);
    if (content.empty() || content.starts_with('#')) continue;
    // Name and Columns count as header lines only before the first colour; after it they are read
    // as colours and refused.
    if (colours.empty() && content.starts_with("Name:")) continue;
    if (colours.empty() && content.starts_with("Columns:")) {
      CheckColumns(*line, content.substr(8));
      continue;
    }
    colours.push_back(ReadColour(*line, Words(content)));
  }
  if (colours.empty()) throw ToolError("a GIMP palette without colours");
  return colours;
}

}  // namespace murvo::tool

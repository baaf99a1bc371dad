/*
 * Writes and parses a text palette whose third line announces how many colours follow. Decoding
 * first asks TextFormProblem about the form of the text, then takes three header lines, checks
 * them in order and reads colours until LineReader runs out. The first problem ends the parse by
 * throwing ToolError, mostly through Refuse, which has AtLine add the line. The helpers therefore
 * return plain values, and a caller gets a whole palette or an exception.
 */
#include "tools/palettes/jasc_palette.hpp"

#include "tools/palettes/palette_text.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

constexpr std::string_view kVersion = "0100";
constexpr std::size_t kLongestCount = 9;  // digits; far beyond any palette, short of overflow

// Never returns, which is what lets callers dereference an optional straight after the check that
// calls this.
[[noreturn]] void Refuse(const TextLine& line, const std::string& what) {
  throw ToolError(AtLine(line, what));
}

// The one word of a header line, or a refusal that says what the line should hold.
std::string_view HeaderWord(const TextLine& line, const std::string& wanted) {
  const std::vector<std::string_view> words = Words(line.text);
  // A blank line in the header has no words and is refused here; blank lines are skipped only
  // among the colours.
  if (words.size() != 1) Refuse(line, "expected " + wanted + ", found " + QuotedCell(line.text));
  return words.front();
}

std::size_t ReadCount(const TextLine& line) {
  const std::string_view word = HeaderWord(line, "the colour count");
  const std::optional<std::size_t> count = ReadDigits(word, kLongestCount);
  if (!count) Refuse(line, "expected the colour count, found " + QuotedCell(word));
  if (*count == 0) Refuse(line, "a palette of no colours");
  return *count;
}

Colour ReadColour(const TextLine& line, const std::vector<std::string_view>& words) {
  if (words.size() != 3) {
    Refuse(line, Counted(words.size(), "value") + "; a colour is red, green and blue");
  }
  std::uint8_t channels[3] = {};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<std::uint8_t> value = ReadIntensity(words[i]);
    if (!value) Refuse(line, QuotedCell(words[i]) + " is not an intensity from 0 to 255");
    channels[i] = *value;
  }
  return {channels[0], channels[1], channels[2]};
}

}  // namespace

ByteString EncodeJascPalette(std::span<const Colour> colours) {
  ByteString text = std::string(kJascHeader) + "\r\n" + std::string(kVersion) + "\r\n" +
                    std::to_string(colours.size()) + "\r\n";
  for (const Colour& colour : colours) {
    text += std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
            std::to_string(colour.blue) + "\r\n";
  }
  return text;
}

std::vector<Colour> DecodeJascPalette(ByteView text) {
  if (auto problem = TextFormProblem(text, kJascHeader)) throw ToolError(*problem);
  LineReader lines(text);
  std::optional<TextLine> header[3];
  for (std::optional<TextLine>& line : header) {
    line = lines.Next();
    if (line) continue;
    if (!header[0]) throw ToolError("an empty file, not a JASC-PAL palette");
    const std::optional<TextLine>& last = !header[1] ? header[0] : header[1];
    throw ToolError(AtLine(*last, "the file ends inside the header"));
  }
  if (HeaderWord(*header[0], "JASC-PAL") != kJascHeader) {
    Refuse(*header[0], "expected JASC-PAL, found " + QuotedCell(header[0]->text));
  }
  if (HeaderWord(*header[1], "the version 0100") != kVersion) {
    Refuse(*header[1], "version " + QuotedCell(header[1]->text) + ", not 0100");
  }
  const std::size_t count = ReadCount(*header[2]);

  // Nothing is reserved from the announced count, so a header saying 999999999 allocates nothing
  // by itself.
  std::vector<Colour> colours;
  while (const std::optional<TextLine> line = lines.Next()) {
    const std::vector<std::string_view> words = Words(line->text);
    if (words.empty()) continue;
    // Tested before the line is parsed, so a surplus line is reported as surplus even if it is no
    // colour.
    if (colours.size() == count) {
      Refuse(*line, "more colours than the " + std::to_string(count) + " of line 3");
    }
    colours.push_back(ReadColour(*line, words));
  }
  if (colours.size() < count) {
    throw ToolError("line 3 announces " + std::to_string(count) + " colours; the file holds " +
                    std::to_string(colours.size()));
  }
  return colours;
}

}  // namespace murvo::tool

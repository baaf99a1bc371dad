/*
 * Breaks palette text into lines, words and numbers, and recognises a file by its first line. A
 * LineReader yields numbered lines, Words splits one, and ReadDigits or ReadIntensity converts a
 * word, with an empty optional for a bad one; AtLine puts the line's number before a complaint.
 * Lines and words are views into the caller's text, which must outlive them.
 */
#include "tools/palettes/palette_text.hpp"

#include "tools/text/text_encoding.hpp"

namespace murvo::tool {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

LineReader::LineReader(ByteView text) : rest_(text) {
  if (rest_.starts_with(kByteOrderMark)) rest_.remove_prefix(kByteOrderMark.size());
}

std::optional<TextLine> LineReader::Next() {
  // done_ is needed because a last line without LF is never removed from rest_; without it that
  // line would come back forever.
  if (done_ || rest_.empty()) return std::nullopt;
  const std::size_t end = rest_.find('\n');
  std::string_view line = rest_.substr(0, end);
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (end == std::string_view::npos) {
    done_ = true;
  } else {
    rest_.remove_prefix(end + 1);
  }
  return TextLine{number_++, line};
}

std::optional<std::string> TextFormProblem(ByteView text, std::string_view header) {
  const std::string palette = "a \"" + std::string(header) + "\" palette ";
  if (Utf16AsciiStart(text, header.size()) == header) {
    return palette + "in UTF-16 text; save it as UTF-8 or ASCII, the text the tool reads";
  }
  if (HasCrOnlyLinesStartingWith(text, header)) {
    return palette + "whose lines end in a carriage return alone (an old Mac file); save it " +
           "with lines that end in LF or CR LF";
  }
  return std::nullopt;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    // Blanks at the line's end leave at equal to start, and no empty word is added.
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

std::optional<std::size_t> ReadDigits(std::string_view word, std::size_t most_digits) {
  // Leading zeros count towards the length: with three digits allowed, "007" is 7 and "0007" is
  // refused.
  if (word.empty() || word.size() > most_digits) return std::nullopt;
  std::size_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

std::optional<std::uint8_t> ReadIntensity(std::string_view word) {
  const std::optional<std::size_t> value = ReadDigits(word, 3);
  // Checked before the cast, which would turn 256 into 0.
  if (!value || *value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

std::string AtLine(const TextLine& line, const std::string& what) {
  return "line " + std::to_string(line.number) + ": " + what;
}

bool FirstLineIs(ByteView text, std::string_view header) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // A text without LF is compared whole. Only trailing blanks and CRs are dropped, so a leading
  // blank prevents a match, as would a header that itself ends in a blank.
  return WithoutTrailingBlanks(text.substr(0, text.find('\n'))) == header;
}

}  // namespace murvo::tool

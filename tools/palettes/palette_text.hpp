#pragma once
// What the text palette formats share: lines numbered as an editor numbers them, words split
// at blanks, intensities read strictly, and a piece of a file shown safely in a message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/byte_string.hpp"

namespace murvo::tool {

struct TextLine {
  std::size_t number = 0;  // from 1
  std::string_view text;   // without its LF or CR LF
};

// The lines of a text file one at a time, a UTF-8 byte order mark before the first dropped,
// so that a file of millions of blank lines is never held as millions of lines. A last line
// without a line end counts; the empty text after a final line end does not.
class LineReader {
 public:
  explicit LineReader(ByteView text);
  // The next line; nothing after the last.
  std::optional<TextLine> Next();

 private:
  ByteView rest_;
  std::size_t number_ = 1;
  bool done_ = false;
};

// Why a palette text cannot be read as the tool reads text (ASCII or UTF-8, lines ending in
// LF or CR LF), when its first line, written otherwise, is `header`: UTF-16, or lines that
// end in a carriage return alone. Nothing for any other text.
std::optional<std::string> TextFormProblem(ByteView text, std::string_view header);

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view line);

// A decimal of at most `most_digits` digits (fewer than 20, so that it cannot overflow) and
// digits only: no sign, no blanks, no other base.
std::optional<std::size_t> ReadDigits(std::string_view word, std::size_t most_digits);

// A decimal 0 to 255, read as ReadDigits reads.
std::optional<std::uint8_t> ReadIntensity(std::string_view word);

// ToolError text for a bad line: "line N: what".
std::string AtLine(const TextLine& line, const std::string& what);

// Whether the text starts with `header` as its whole first line, blanks at the end allowed.
bool FirstLineIs(ByteView text, std::string_view header);

}  // namespace murvo::tool

/*
 * Builds pieces of messages: escaped and quoted text, counts with their noun, and the distance
 * between two names. EscapedForTerminal and QuotedCell both walk their text through
 * AppendCharacter, which must take at least one byte of a text that isn't empty, or their loops
 * would not end.
 */
#include "tools/text/message_text.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/hex_digits.hpp"
#include "text/utf8.hpp"

namespace murvo::tool {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t SequenceLength(std::string_view text) {
  std::size_t length = 0;
  const std::optional<char32_t> c = NextUtf8(text, length);
  if (!c || (*c >= 0x80 && *c <= 0x9F)) return 0;  // C1 controls: shown escaped like bytes
  return length;
}

// Appends the next character of `text`, escaped where it must be, and says how many bytes
// it took.
std::size_t AppendCharacter(std::string_view text, std::string& out) {
  const auto first = static_cast<unsigned char>(text[0]);
  const std::size_t length = SequenceLength(text);
  if (length == 1 && first >= 0x20 && first != 0x7F) {
    out += text[0];
    return 1;
  }
  if (length > 1) {
    out += text.substr(0, length);
    return length;
  }
  // One byte is taken even when a longer sequence is refused, so the rest is looked at afresh: a
  // cut-off E2 96 becomes two escapes.
  out += "\\x";
  AppendHex(first, 2, out);
  return 1;
}

}  // namespace

std::string EscapedForTerminal(std::string_view text) {
  std::string out;
  while (!text.empty()) text.remove_prefix(AppendCharacter(text, out));
  return out;
}

std::string QuotedCell(std::string_view cell, std::size_t most) {
  std::string out = "\"";
  for (std::size_t characters = 0; !cell.empty(); ++characters) {
    // Tested before appending, so a cell of exactly `most` characters gets no dots. An escape such
    // as \x1B counts as one character and is never split.
    if (characters == most) {
      out += "...";
      break;
    }
    cell.remove_prefix(AppendCharacter(cell, out));
  }
  return out + "\"";
}

std::string Counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Needs `all` to be above kProblemsShown, as the subtraction is unsigned and would wrap.
std::string ProblemsNotShown(std::size_t all) {
  return std::to_string(all - kProblemsShown) + " more problems not shown (" + std::to_string(all) +
         " in all)";
}

// Keeps one row of the Levenshtein table instead of all of it. The comparison is by byte.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs it as its diagonal. For "ab"
      // and "b" the last column goes 1, 1, 1: one deletion.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace murvo::tool

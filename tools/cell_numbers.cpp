/*
 * Turns the text of a cell into a bounded whole number, or into nothing when it does not fit.
 */
#include "tools/cell_numbers.hpp"

#include <charconv>

namespace murvo::tool {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t lowest,
                                       std::int64_t highest) {
  text = TrimBlanks(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character that is no digit: "1.0" gives 1 with `end` at the
  // point, and so is refused.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return {};
  if (number < lowest || number > highest) return {};
  return number;
}

}  // namespace murvo::tool

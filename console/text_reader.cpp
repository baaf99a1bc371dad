/*
 * Strips leading blanks, then returns either the inside of a quoted text or the unquoted rest
 * without its trailing blanks; only the space counts as a blank, so tabs are kept.
 */
#include "console/text_reader.hpp"

namespace murvo {

std::optional<ByteString> ReadText(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return ByteString{};
  line.remove_prefix(start);

  if (line.front() == '"') {
    line.remove_prefix(1);
    const std::size_t close = line.find('"');
    // Without a closing quote the text runs to the end of the line, trailing blanks included.
    if (close == std::string_view::npos) return ByteString(line);
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return ByteString(line.substr(0, close));
  }

  if (line.find(',') != std::string_view::npos) return std::nullopt;
  const std::size_t last = line.find_last_not_of(' ');
  return ByteString(line.substr(0, last + 1));
}

}  // namespace murvo

/*
 * Recognises text saved as UTF-16 or with bare carriage returns as line ends. OrderOf decides the
 * byte order, from a byte order mark or else from the first two bytes, and the two UTF-16
 * functions build on its answer.
 */
#include "tools/text/text_encoding.hpp"

namespace murvo::tool {

namespace {

constexpr ByteView kLittleEndianMark = "\xFF\xFE";
constexpr ByteView kBigEndianMark = "\xFE\xFF";
constexpr ByteView kUtf8Mark = "\xEF\xBB\xBF";

// Zero is left out so that two zero bytes don't pass for a character in either order.
bool IsAscii(char c) {
  return c != '\0' && static_cast<unsigned char>(c) < 0x80;
}

enum class Order { kNone, kLittle, kBig };

// The byte order of a UTF-16 text, and where its characters begin.
Order OrderOf(ByteView text, std::size_t& start) {
  start = 0;
  if (text.starts_with(kLittleEndianMark) || text.starts_with(kBigEndianMark)) {
    start = 2;
    return text.starts_with(kLittleEndianMark) ? Order::kLittle : Order::kBig;
  }
  if (text.size() < 2) return Order::kNone;
  // Without a mark, an ASCII character beside a zero byte gives the order away: 41 00 is a
  // little-endian "A", 00 41 a big-endian one.
  if (IsAscii(text[0]) && text[1] == '\0') return Order::kLittle;
  if (text[0] == '\0' && IsAscii(text[1])) return Order::kBig;
  return Order::kNone;
}

}  // namespace

bool LooksLikeUtf16(ByteView text) {
  std::size_t start = 0;
  return OrderOf(text, start) != Order::kNone;
}

std::string Utf16AsciiStart(ByteView text, std::size_t most) {
  std::size_t at = 0;
  const Order order = OrderOf(text, at);
  std::string ascii;
  if (order == Order::kNone) return ascii;
  // An odd byte at the end is ignored, as it makes no full unit.
  for (; at + 1 < text.size() && ascii.size() < most; at += 2) {
    const char low = order == Order::kLittle ? text[at] : text[at + 1];
    const char high = order == Order::kLittle ? text[at + 1] : text[at];
    if (high != '\0' || !IsAscii(low)) break;
    ascii += low;
  }
  return ascii;
}

bool HasCrOnlyLinesStartingWith(ByteView text, ByteView first_line) {
  // A single line feed anywhere means the lines don't end in carriage returns alone.
  if (text.find('\n') != ByteView::npos) return false;
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  const std::size_t end = text.find('\r');
  if (end == ByteView::npos) return false;
  ByteView line = text.substr(0, end);
  while (line.ends_with(' ') || line.ends_with('\t')) line.remove_suffix(1);
  // Blanks were cut from the end of the line, so `first_line` must be given without them to match.
  return line == first_line;
}

}  // namespace murvo::tool

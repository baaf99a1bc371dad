/*
 * Turns field bytes into display text and typed text into field bytes. ValueKindOf maps a width to
 * a kind, and FormatValue picks the decoder by that kind; FormatNumber makes the digits and
 * EncodeText the padding.
 */
#include "weapons/files/value_codec.hpp"

namespace murvo {

ValueKind ValueKindOf(std::uint8_t size) {
  switch (size) {
    case 0:
    case 3:
      return ValueKind::kNone;
    case 1:
      return ValueKind::kByte;
    case 2:
      return ValueKind::kInt16;
    case 4:
      return ValueKind::kInt32;
    default:
      return ValueKind::kText;
  }
}

std::optional<ByteString> EncodeText(ByteView text, std::size_t width) {
  // Width 0 is tested first, since width - 1 would wrap round to a huge number. The length must
  // also fit its one byte, so 256 characters are refused even at width 300.
  if (width == 0 || text.size() > width - 1 || text.size() > 255) return std::nullopt;
  ByteString bytes(width, '\0');
  bytes[0] = AsChar(static_cast<std::uint8_t>(text.size()));
  bytes.replace(1, text.size(), text);
  return bytes;
}

ByteString FormatNumber(std::int64_t number) {
  ByteString text(1, number < 0 ? '-' : ' ');
  // Through the unsigned magnitude, so the most negative number has digits too.
  std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  ByteString digits;
  // Runs at least once, so 0 gives the digit 0.
  do {
    digits.insert(digits.begin(), AsChar(static_cast<std::uint8_t>('0' + magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  return text + digits;
}

ByteString FormatValue(std::uint8_t size, ByteView value) {
  switch (ValueKindOf(size)) {
    case ValueKind::kByte:
      return FormatNumber(value.empty() ? 0 : ByteAt(value, 0));
    case ValueKind::kInt16:
      return FormatNumber(DecodeInt16Le(value));
    case ValueKind::kInt32:
      return FormatNumber(DecodeInt32Le(value));
    case ValueKind::kText:
      // substr(1) drops the length byte; it needs a value of at least one byte, hence the test.
      return ByteString(value.empty() ? ByteView{} : value.substr(1));
    case ValueKind::kNone:
      break;
  }
  return {};
}

ByteString UpperCase(ByteView text) {
  ByteString upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace murvo

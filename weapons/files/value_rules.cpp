#include "weapons/files/value_rules.hpp"

#include <algorithm>
#include <cmath>

#include "weapons/files/value_codec.hpp"

namespace murvo {

std::optional<ValueRange> RangeOf(std::uint8_t size) {
  switch (ValueKindOf(size)) {
    case ValueKind::kByte:
      return ValueRange{255, "0-255"};
    case ValueKind::kInt16:
      return ValueRange{32767, "0-32767"};
    case ValueKind::kInt32:
      return ValueRange{2147483647, "0-2147483647"};
    default:
      return std::nullopt;
  }
}

std::optional<WeaponValue> AcceptNumber(std::uint8_t size, double number) {
  const auto range = RangeOf(size);
  // Written so that a NaN fails the test as well.
  if (!range || !(number >= 0 && number <= static_cast<double>(range->highest))) {
    return std::nullopt;
  }
  // Under the default rounding mode, halves go to the even neighbour.
  return EncodeLittleEndian(static_cast<std::int64_t>(std::nearbyint(number)), size);
}

std::optional<WeaponValue> AcceptText(std::uint8_t size, ByteView text) {
  if (ValueKindOf(size) != ValueKind::kText) return std::nullopt;
  return EncodeText(text, size);
}

ByteString NameRecordFor(ByteView text) {
  // Only a field wider than 14 bytes lets a text longer than a name through; the list shows
  // the name's first 13 characters then.
  return *EncodeText(text.substr(0, std::min(text.size(), kNameRecordSize - 1)), kNameRecordSize);
}

}  // namespace murvo

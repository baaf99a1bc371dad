/*
 * Converts between integers and low-byte-first strings by shifting, so the result does not depend
 * on the machine's own byte order.
 */
#include "fileio/little_endian.hpp"

namespace murvo {

std::uint32_t DecodeUint32Le(ByteView value) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4 && i < value.size(); ++i) {
    bits |= static_cast<std::uint32_t>(ByteAt(value, i)) << (8 * i);
  }
  return bits;
}

std::int16_t DecodeInt16Le(ByteView value) {
  // Cutting to two bytes drops extra input; the 16-bit pattern 0x8000 then becomes -32768.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(DecodeUint32Le(value.substr(0, 2))));
}

std::int32_t DecodeInt32Le(ByteView value) {
  return static_cast<std::int32_t>(DecodeUint32Le(value));
}

ByteString EncodeLittleEndian(std::int64_t number, std::size_t width) {
  // Unsigned bits give negatives their two's complement bytes: -2 in width 2 is FE FF.
  const auto bits = static_cast<std::uint64_t>(number);
  ByteString bytes(width, '\0');
  for (std::size_t i = 0; i < width; ++i) {
    bytes[i] = AsChar(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}

}  // namespace murvo

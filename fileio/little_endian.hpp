#pragma once
// Numbers in the byte order of the game's files (and of the palette files' headers): the low
// byte first.
#include <cstddef>
#include <cstdint>

#include "fileio/byte_string.hpp"

namespace murvo {

// Missing bytes of a short value count as zero, so a decoder never reads past the value.
std::int16_t DecodeInt16Le(ByteView value);
std::int32_t DecodeInt32Le(ByteView value);
std::uint32_t DecodeUint32Le(ByteView value);

// `width` little-endian bytes of the low bits of `number` (width 1, 2 or 4).
ByteString EncodeLittleEndian(std::int64_t number, std::size_t width);

}  // namespace murvo

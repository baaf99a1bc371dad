#pragma once
// How a field's bytes are read and written, decided by the field's width alone: one byte, a
// little-endian signed 16- or 32-bit number, or a counted text.
#include <cstdint>
#include <optional>

#include "fileio/byte_string.hpp"
#include "fileio/little_endian.hpp"

namespace murvo {

enum class ValueKind { kNone, kByte, kInt16, kInt32, kText };

// Widths 0 and 3 have no meaning of their own: their bytes are carried, never shown or asked.
ValueKind ValueKindOf(std::uint8_t size);

// The numbers' bytes are fileio/little_endian.hpp's.
// A counted text `width` bytes wide: the length, the characters, NULs to the end; nothing
// when the text needs more than width - 1 characters.
std::optional<ByteString> EncodeText(ByteView text, std::size_t width);

// A sign position (blank or "-") and the decimal digits.
ByteString FormatNumber(std::int64_t number);
// What the option list shows for a value of a field of this size; empty for kinds without a
// display text.
ByteString FormatValue(std::uint8_t size, ByteView value);

// Only a..z change; bytes above 127 are other code pages' letters and stay as they are.
ByteString UpperCase(ByteView text);

}  // namespace murvo

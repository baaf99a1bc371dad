#pragma once
// murvoed.cfg: which fields a weapon has, what they are called, where their values lie in the
// game executable and how wide they are.
#include <cstdint>
#include <span>
#include <vector>

#include "fileio/binary_file.hpp"
#include "fileio/byte_string.hpp"
#include "fileio/channels.hpp"

namespace murvo {

inline constexpr ByteView kFieldFileName = "murvoed.cfg";
// Bytes 1-11 are a mark of the writer's choice that the reader never looks at; byte 12
// counts the entries, which follow it back to back.
inline constexpr std::int32_t kCountBytePosition = 12;
// The count byte is one more than the number of entries, so 255 announces the most.
inline constexpr int kMostFields = 254;
// An entry is the name's length byte, the name, the 4-byte offset and the size byte.
inline constexpr std::size_t kEntryBytesBesideName = 1 + 4 + 1;
inline constexpr std::size_t EntrySize(std::size_t name_length) {
  return name_length + kEntryBytesBesideName;
}

struct FieldDescriptor {
  ByteString name;
  std::int32_t offset = 0;
  std::uint8_t size = 0;
  bool operator==(const FieldDescriptor&) const = default;
};

struct FieldTable {
  // Count byte minus 1: -1 and 0 both mean that no field was loaded.
  int fieldCount = -1;
  // Field f (1..fieldCount) is fields[f - 1].
  std::vector<FieldDescriptor> fields;

  int LoadedCount() const { return fieldCount > 0 ? fieldCount : 0; }
  const FieldDescriptor& Field(int number) const {
    return fields[static_cast<std::size_t>(number - 1)];
  }
};

// The bytes of a field description file: the 11-byte mark, the count byte, the entries.
ByteString EncodeFieldFile(ByteView mark, std::span<const FieldDescriptor> fields);

// Decodes the table from a field description file already open.
FieldTable ReadFieldTable(BinaryFile& file);
// Opens murvoed.cfg on channel 1 (creating it empty when missing), reads it, closes it.
FieldTable LoadFieldTable(ChannelTable& channels);

}  // namespace murvo

/*
 * Converts between the bytes of a field description file and a FieldTable. Reading sets the
 * position once, at the count byte, and then takes each entry in file order, so the reads must
 * mirror the order EncodeFieldFile writes.
 */
#include "weapons/files/field_table.hpp"

#include <array>

#include "fileio/channel_file.hpp"
#include "weapons/files/value_codec.hpp"

namespace murvo {

namespace {

std::uint8_t ReadByte(BinaryFile& file) {
  char byte = 0;
  file.ReadNext(std::span<char>(&byte, 1));
  return static_cast<std::uint8_t>(byte);
}

}  // namespace

ByteString EncodeFieldFile(ByteView mark, std::span<const FieldDescriptor> fields) {
  ByteString bytes(mark.substr(0, kCountBytePosition - 1));
  // A mark shorter than 11 bytes is filled with blanks, so the count byte always lands at position
  // 12.
  bytes.resize(kCountBytePosition - 1, ' ');
  bytes += AsChar(static_cast<std::uint8_t>(fields.size() + 1));
  for (const FieldDescriptor& field : fields) {
    bytes += AsChar(static_cast<std::uint8_t>(field.name.size()));
    bytes += field.name;
    bytes += EncodeLittleEndian(field.offset, 4);
    bytes += AsChar(field.size);
  }
  return bytes;
}

FieldTable ReadFieldTable(BinaryFile& file) {
  char count_byte = 0;
  file.ReadAt(kCountBytePosition, std::span<char>(&count_byte, 1));

  FieldTable table;
  // An empty file reads as a count byte of 0, giving -1 and no entries; a byte of 3 gives two.
  table.fieldCount = static_cast<std::uint8_t>(count_byte) - 1;
  table.fields.resize(static_cast<std::size_t>(table.LoadedCount()));
  for (FieldDescriptor& field : table.fields) {
    // The name must have its full length first, because ReadNext fills just the buffer it is
    // given.
    field.name.assign(ReadByte(file), '\0');
    file.ReadNext(field.name);
    std::array<char, 4> offset{};
    file.ReadNext(offset);
    field.offset = DecodeInt32Le(ByteView(offset.data(), offset.size()));
    field.size = ReadByte(file);
  }
  return table;
}

FieldTable LoadFieldTable(ChannelTable& channels) {
  ChannelFile file(channels, kFieldFileName, 1);
  FieldTable table = ReadFieldTable(file);
  file.Close();
  return table;
}

}  // namespace murvo

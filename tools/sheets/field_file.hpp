#pragma once
// The field description file in both directions: its bytes as the editor reads them, and the
// CSV form (name,offset,size) in which people write and read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/byte_string.hpp"
#include "weapons/files/field_table.hpp"

namespace murvo::tool {

// Bytes 1-11 of every file the tool writes. The editor never reads them.
inline constexpr ByteView kFieldFileMark = "MVED-FIELDS";
inline constexpr std::size_t kLongestFieldName = 255;

struct DecodedFieldFile {
  FieldTable table;  // exactly as the editor loads it
  std::size_t file_size = 0;
  // Entries that lie wholly inside the file; the rest were completed with zero bytes.
  int complete_entries = 0;
  // Why encoding the table again would not give these bytes back, one line each.
  std::vector<std::string> differences;
};

DecodedFieldFile DecodeFieldFile(ByteView bytes);

// The mark, the count byte, the entries. The table must fit the format: at most 254 entries,
// names of at most 255 bytes (FieldTableFromCsv sees to that).
ByteString EncodeFieldFile(const std::vector<FieldDescriptor>& fields);

std::string FieldTableToCsv(const std::vector<FieldDescriptor>& fields);
// ToolError naming `file_name` and the line for anything that cannot go into the file.
std::vector<FieldDescriptor> FieldTableFromCsv(std::string_view csv, const std::string& file_name);

}  // namespace murvo::tool

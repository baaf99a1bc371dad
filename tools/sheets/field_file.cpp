/*
 * Converts field tables between the bytes of a field description file and CSV text. Decoding
 * accepts damaged files: it loads what the editor would load and notes why encoding would not give
 * the same bytes back. Reading CSV is strict instead, and the first mistake ends it with a
 * ToolError that names the line. What FieldTableFromCsv returns therefore fits the limits
 * EncodeFieldFile needs.
 */
#include "tools/sheets/field_file.hpp"

#include "fileio/memory_file.hpp"
#include "tools/sheets/csv.hpp"
#include "tools/text/cell_numbers.hpp"
#include "tools/text/cp437_text.hpp"
#include "tools/text/tool_error.hpp"
#include "weapons/files/value_codec.hpp"

namespace murvo::tool {

namespace {

const std::vector<std::string> kHeader = {"name", "offset", "size"};
constexpr auto kCountByte = static_cast<std::size_t>(kCountBytePosition);

// Gives messages the form "in.csv:3: 2 cells where name,offset,size needs 3". It never returns, so
// code after a call can rely on the check having passed.
[[noreturn]] void FailAt(const std::string& file_name, int line, const std::string& message) {
  throw ToolError(file_name + ":" + std::to_string(line) + ": " + message);
}

}  // namespace

DecodedFieldFile DecodeFieldFile(ByteView bytes) {
  DecodedFieldFile decoded;
  decoded.file_size = bytes.size();
  MemoryFile file{ByteString(bytes)};
  decoded.table = ReadFieldTable(file);

  // Where each entry really ends, to tell entries the file holds from those it cut short.
  std::size_t end = kCountByte;
  for (int entry = 1; entry <= decoded.table.LoadedCount(); ++entry) {
    // A length byte beyond the end counts as 0, as the editor reads it. The entry still needs its
    // offset and size, so the next test finds it incomplete.
    const std::size_t length = end < bytes.size() ? ByteAt(bytes, end) : 0;
    end += EntrySize(length);
    if (end > bytes.size()) break;
    ++decoded.complete_entries;
  }

  auto& notes = decoded.differences;
  // Leaves before the steps below, which read the count byte and subtract end from the file's
  // size; with fewer than 12 bytes that unsigned subtraction would wrap around.
  if (bytes.size() < kCountByte) {
    notes.push_back("the file has no count byte (" + std::to_string(bytes.size()) + " bytes)");
    return decoded;
  }
  if (bytes.substr(0, kFieldFileMark.size()) != kFieldFileMark) {
    notes.push_back("bytes 1-11 are not \"" + std::string(kFieldFileMark) + "\"");
  }
  // The count byte holds the number of entries plus one, so an empty table is encoded as 1 and a 0
  // cannot come back.
  if (ByteAt(bytes, kCountByte - 1) == 0) {
    notes.push_back("count byte 0 (no entries) is written back as 1");
  }
  if (decoded.complete_entries < decoded.table.LoadedCount()) {
    notes.push_back("the file ends inside entry " + std::to_string(decoded.complete_entries + 1) +
                    "; its missing bytes read as zero");
  } else if (end < bytes.size()) {
    notes.push_back(std::to_string(bytes.size() - end) + " bytes after the last entry");
  }
  return decoded;
}

ByteString EncodeFieldFile(const std::vector<FieldDescriptor>& fields) {
  return murvo::EncodeFieldFile(kFieldFileMark, fields);
}

std::string FieldTableToCsv(const std::vector<FieldDescriptor>& fields) {
  std::string csv = CsvLine(kHeader);
  for (const FieldDescriptor& field : fields) {
    const std::vector<std::string> cells = {Cp437ToUtf8(field.name), std::to_string(field.offset),
                                            std::to_string(field.size)};
    csv += CsvLine(cells);
  }
  return csv;
}

std::vector<FieldDescriptor> FieldTableFromCsv(std::string_view csv, const std::string& file_name) {
  // Record by record, and at most one past the count byte's entries: a file of millions of
  // lines costs no more than one of 255.
  if (const std::optional<CsvError> problem = SheetTextProblem(csv)) {
    FailAt(file_name, problem->line, problem->message);
  }
  CsvReader reader(csv);
  CsvRecord record;
  // The reader answers false both at the end of the text and at a mistake, so the error is looked
  // at before the end is believed.
  auto next = [&] {
    if (reader.Next(record)) return true;
    if (reader.error()) FailAt(file_name, reader.error()->line, reader.error()->message);
    return false;
  };
  if (!next()) throw ToolError(file_name + ": no header line \"name,offset,size\"");
  if (record.cells != kHeader)
    FailAt(file_name, record.line, "the header must be \"name,offset,size\"");

  std::vector<FieldDescriptor> fields;
  while (next()) {
    // Tested before the row's cells: with 254 entries taken, the next row fails whatever it holds.
    if (fields.size() == kMostFields) {
      FailAt(file_name, record.line,
             "more than " + std::to_string(kMostFields) + " entries do not fit the count byte");
    }
    if (record.cells.size() != 3) {
      FailAt(file_name, record.line,
             std::to_string(record.cells.size()) + " cells where name,offset,size needs 3");
    }
    FieldDescriptor field;
    TextError text_error;
    field.name = Utf8ToCp437(record.cells[0], text_error);
    if (!text_error.message.empty()) FailAt(file_name, record.line, "name: " + text_error.message);
    // Measured after conversion, because the length byte counts CP437 bytes; a letter of two bytes
    // in UTF-8 takes one here.
    if (field.name.size() > kLongestFieldName) {
      FailAt(file_name, record.line,
             "name: " + std::to_string(field.name.size()) + " bytes, at most 255 fit");
    }
    const auto offset = ParseWhole(record.cells[1], INT32_MIN, INT32_MAX);
    if (!offset) {
      FailAt(
          file_name, record.line,
          "offset \"" + record.cells[1] + "\" is no whole number from -2147483648 to 2147483647");
    }
    field.offset = static_cast<std::int32_t>(*offset);
    // Any byte value passes, even sizes such as 0 or 3 that hold no value; CheckFieldFile reports
    // those.
    const auto size = ParseWhole(record.cells[2], 0, 255);
    if (!size) {
      FailAt(file_name, record.line,
             "size \"" + record.cells[2] + "\" is no whole number from 0 to 255");
    }
    field.size = static_cast<std::uint8_t>(*size);
    fields.push_back(std::move(field));
  }
  return fields;
}

}  // namespace murvo::tool

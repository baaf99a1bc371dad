#pragma once
// Test support for the weapons tests and benchmark: field description files made from
// descriptors, and a file whose reads and writes are counted.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fileio/binary_file.hpp"
#include "fileio/byte_string.hpp"
#include "fileio/memory_file.hpp"
#include "weapons/files/field_table.hpp"

namespace murvo::testing {

// A field description file: 11 bytes of title, the count byte (one more than the entries
// unless given), the entries.
ByteString FieldFileBytes(std::span<const FieldDescriptor> fields,
                          std::optional<std::uint8_t> count_byte = std::nullopt);

// Every byte tells where it lies ((position) % 251), so a value shows which positions it
// was read from.
ByteString PatternedFile(std::size_t length);
// A table of these fields, the count announcing exactly them.
FieldTable Fields(std::vector<FieldDescriptor> fields);

// A file in memory that counts what was asked of it.
class CountingFile final : public BinaryFile {
 public:
  explicit CountingFile(ByteString bytes = {}) : file_(std::move(bytes)) {}

  void ReadAt(std::int32_t position, std::span<char> buffer) override;
  void ReadNext(std::span<char> buffer) override;
  void WriteAt(std::int32_t position, ByteView bytes) override;
  bool HasByteAt(std::int32_t position) override;

  const ByteString& bytes() const { return file_.bytes(); }
  std::int64_t position() const { return file_.position(); }
  int positioned_reads() const { return positioned_reads_; }
  // The 1-based position of every write, in order.
  const std::vector<std::int32_t>& writes() const { return writes_; }
  // The highest position any read touched (0 when nothing was read).
  std::int64_t furthest_read() const { return furthest_read_; }

 private:
  void NoteRead(std::int64_t from, std::size_t count);

  MemoryFile file_;
  int positioned_reads_ = 0;
  std::vector<std::int32_t> writes_;
  std::int64_t furthest_read_ = 0;
};

}  // namespace murvo::testing

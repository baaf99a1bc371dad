/*
 * Builds the inputs that the weapons tests read and records what is asked of a file. CountingFile
 * passes its calls on to a MemoryFile and only takes notes beside it, so the tests see the memory
 * file's own behaviour.
 */
#include "weapons/files/test_fixtures.hpp"

#include <algorithm>

#include "weapons/files/value_codec.hpp"

namespace murvo::testing {

ByteString FieldFileBytes(std::span<const FieldDescriptor> fields,
                          std::optional<std::uint8_t> count_byte) {
  ByteString bytes = EncodeFieldFile("MURVOED CFG", fields);
  // Only the announcement changes; the entries stay as encoded. Positions count from 1, hence the
  // - 1.
  if (count_byte) bytes[kCountBytePosition - 1] = AsChar(*count_byte);
  return bytes;
}

ByteString PatternedFile(std::size_t length) {
  ByteString bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i)
    bytes[i] = AsChar(static_cast<std::uint8_t>((i + 1) % 251));
  return bytes;
}

FieldTable Fields(std::vector<FieldDescriptor> fields) {
  FieldTable table;
  // Counted before the move below, which may leave the vector empty.
  table.fieldCount = static_cast<int>(fields.size());
  table.fields = std::move(fields);
  return table;
}

void CountingFile::NoteRead(std::int64_t from, std::size_t count) {
  // An empty read touches no byte; without this it would note the position before it.
  if (count == 0) return;
  furthest_read_ = std::max(furthest_read_, from + static_cast<std::int64_t>(count) - 1);
}

void CountingFile::ReadAt(std::int32_t position, std::span<char> buffer) {
  file_.ReadAt(position, buffer);
  ++positioned_reads_;
  NoteRead(position, buffer.size());
}

void CountingFile::ReadNext(std::span<char> buffer) {
  // Taken first, since the read moves the position on.
  const std::int64_t from = file_.position();
  file_.ReadNext(buffer);
  NoteRead(from, buffer.size());
}

void CountingFile::WriteAt(std::int32_t position, ByteView bytes) {
  file_.WriteAt(position, bytes);
  writes_.push_back(position);
}

bool CountingFile::HasByteAt(std::int32_t position) {
  return file_.HasByteAt(position);
}

}  // namespace murvo::testing

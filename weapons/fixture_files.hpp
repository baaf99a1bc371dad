#pragma once
// Small files for the weapons tests and benchmark: field description files made from
// descriptors, and a scratch directory that is the current directory while it lives.
#include <filesystem>
#include <optional>
#include <span>

#include "fileio/byte_string.hpp"
#include "weapons/field_table.hpp"

namespace murvo::testing {

// A field description file: 11 bytes of title, the count byte (one more than the entries
// unless given), the entries.
ByteString FieldFileBytes(std::span<const FieldDescriptor> fields,
                          std::optional<std::uint8_t> count_byte = std::nullopt);

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

void WriteWholeFile(const std::filesystem::path& path, ByteView bytes);
ByteString ReadWholeFile(const std::filesystem::path& path);

}  // namespace murvo::testing

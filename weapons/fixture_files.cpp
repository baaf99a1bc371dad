/*
 * Builds the inputs the weapons tests run on: encoded field descriptions, whole files, and a
 * temporary directory to keep them in. The directory changes the current path of the whole
 * process, so two of them must not overlap on different threads.
 */
#include "weapons/fixture_files.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "weapons/value_codec.hpp"

namespace murvo::testing {

ByteString FieldFileBytes(std::span<const FieldDescriptor> fields,
                          std::optional<std::uint8_t> count_byte) {
  ByteString bytes = EncodeFieldFile("MURVOED CFG", fields);
  // Index 11 is position 12; the entries stay as encoded, so the count can disagree with them.
  if (count_byte) bytes[11] = AsChar(*count_byte);
  return bytes;
}

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "murvo-weapons-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Leaves the directory before deleting it; the error_code overloads keep failures from throwing
  // here.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteWholeFile(const std::filesystem::path& path, ByteView bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

ByteString ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return ByteString(std::istreambuf_iterator<char>(in), {});
}

}  // namespace murvo::testing

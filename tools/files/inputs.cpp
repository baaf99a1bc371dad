// The inputs' rules, the same on every platform, over each platform's bounded read and
// positioned read (InputFile::Read).
#include <algorithm>
#include <limits>
#include <string>

#include "fileio/failure.hpp"
#include "fileio/file_positions.hpp"
#include "fileio/name_resolution.hpp"
#include "tools/files/bounded_read.hpp"
#include "tools/files/file_access.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

std::string ResolveName(ByteView name) {
  if (name == kStandardStream) return std::string(name);
  try {
    return ResolveFileName(name);
  } catch (const RunTimeFailure& failure) {
    throw ToolError(std::string(name) + ": " + std::string(FailureText(failure.number())));
  }
}

ByteString ReadInput(const std::string& path, std::size_t most) {
  bool more = false;
  return ReadBoundedInput(path, most, more);
}

ByteString ReadWholeInput(const std::string& path, std::size_t most) {
  bool more = false;
  ByteString bytes = ReadBoundedInput(path, most, more);
  if (more) {
    throw ToolError((path == kStandardStream ? std::string("standard input") : path) +
                    ": longer than " + std::to_string(most) + " bytes; not read");
  }
  return bytes;
}

ByteString ReadWholeFile(const std::string& path) {
  return ReadWholeInput(path, std::numeric_limits<std::size_t>::max() - 1);
}

void InputFile::ReadAt(std::int32_t position, std::span<char> buffer) {
  CheckFilePosition(position);
  CheckTransferEnd(position, buffer.size());
  const ByteString bytes = Read(position, buffer.size());
  std::copy(bytes.begin(), bytes.end(), buffer.begin());
  // The current position moves on by the bytes that exist.
  const std::int64_t present =
      std::clamp<std::int64_t>(size_ - (position - 1), 0, static_cast<std::int64_t>(buffer.size()));
  next_ = position + present;
}

void InputFile::ReadNext(std::span<char> buffer) {
  ReadAt(static_cast<std::int32_t>(next_), buffer);
}

void InputFile::WriteAt(std::int32_t, ByteView) {
  throw ToolError(path_ + ": an input is never written");
}

bool InputFile::HasByteAt(std::int32_t position) {
  CheckFilePosition(position);
  return position <= size_;
}

}  // namespace murvo::tool

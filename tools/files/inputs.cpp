// The inputs' rules, the same on every platform, over each platform's bounded read.
#include <limits>
#include <string>

#include "fileio/failure.hpp"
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

}  // namespace murvo::tool

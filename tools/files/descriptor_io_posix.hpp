#pragma once
// What the tool's file access shares: its failures, which name the file, and whole writes
// on a descriptor.
#include <sys/types.h>

#include <string>

#include "fileio/byte_string.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

[[noreturn]] inline void Fail(const std::string& path, const std::string& what, int error_number) {
  throw ToolError(WithErrno(path + ": " + what, error_number));
}
[[noreturn]] inline void Refuse(const std::string& path, const std::string& why) {
  throw ToolError(path + ": " + why);
}

// "a directory", "a FIFO", ...: what a file that is no regular file is, for messages.
const char* KindOf(mode_t mode);

void WriteAllOrFail(int fd, ByteView bytes, const std::string& path);
void WriteAllAt(int fd, ByteView bytes, off_t offset, const std::string& path);

}  // namespace murvo::tool

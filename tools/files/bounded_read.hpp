#pragma once
// The one read of an input that each platform makes its own way: the rest of the inputs'
// rules (file_access.hpp) are written once, in inputs.cpp.
#include <cstddef>
#include <string>

#include "fileio/byte_string.hpp"

namespace murvo::tool {

// Up to `most` bytes of a regular file or of standard input ("-"); `more` tells whether there
// was at least one byte beyond them. ToolError naming the file otherwise.
ByteString ReadBoundedInput(const std::string& path, std::size_t most, bool& more);

}  // namespace murvo::tool

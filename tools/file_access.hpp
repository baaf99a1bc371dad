#pragma once
// Whole files in and out. Inputs are only ever read; an output appears whole or not at all:
// it is written to a temporary file in its own directory, flushed to the disk and renamed
// over the name, so a failure halfway leaves the old file (or none) in place.
#include <sys/types.h>
#include <string>

#include "fileio/byte_string.hpp"

namespace murvo::tool {

// The path a name means, letter case ignored as the editor ignores it (an exact spelling
// wins). ToolError for a name that cannot name a file.
std::string ResolveName(ByteView name);

// ToolError naming the file when it cannot be read.
ByteString ReadWholeFile(const std::string& path);

// ToolError naming the file when it cannot be written; the temporary file is removed then.
// A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own.
void WriteFileAtomically(const std::string& path, ByteView bytes);

// Whether both names lead to one file (both must exist).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace murvo::tool

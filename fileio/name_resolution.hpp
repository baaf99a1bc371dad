#pragma once
// Turns a name as the program or the user gives it into the path to open. Game files come
// from DOS installs in any mix of letter case, so each component is matched without regard
// to case; a component that matches nothing is kept as given, so that a missing file is
// created with the spelling the user chose.
#include <string>

#include "fileio/byte_string.hpp"
#include "fileio/failure.hpp"

namespace murvo {

// Ends the program with "Bad file name" (64) or "Device unavailable" (68) for a name that
// cannot name a file here.
std::string ResolveFileName(ByteView name, SourcePlace where = SourcePlace::current());

// Whether the name, resolved as an open would resolve it, names an existing file, so that a
// caller can refuse to go on where an open would create the file empty.
bool FileExists(ByteView name, SourcePlace where = SourcePlace::current());

}  // namespace murvo

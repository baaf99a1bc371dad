#pragma once
// How Windows' error codes (GetLastError) become errno values, so that the one failure table
// (errno_failures.hpp) serves Windows too. Pure: the codes are numbers, and the table is
// compiled and tested on every platform.
#include <cstdint>

namespace murvo {

// The errno value the Windows error code stands for; EACCES for a code the table does not
// know, as the C runtime's own translation does.
int ErrnoForWindowsError(std::uint32_t code);

}  // namespace murvo

#include "fileio/error_numbers.hpp"

namespace murvo {

// The C runtime's errno values end below 200; the program's own translation of Windows'
// error codes (windows_errors.cpp) is the only source of these.
const int kErrnoNoMedium = 0x10001;
const int kErrnoWrongMedium = 0x10002;
const int kErrnoQuota = 0x10003;

}  // namespace murvo

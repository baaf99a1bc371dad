#include <cerrno>

#include "fileio/error_numbers.hpp"

namespace murvo {

// macOS and the BSDs report a missing or unreadable disk as EIO, which the table already
// has; these numbers lie above every errno they define.
const int kErrnoNoMedium = 0x10001;
const int kErrnoWrongMedium = 0x10002;
const int kErrnoQuota = EDQUOT;

}  // namespace murvo

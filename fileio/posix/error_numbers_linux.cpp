/*
 * Gives the three shared error numbers their Linux errno values.
 */
#include <cerrno>

#include "fileio/error_numbers.hpp"

namespace murvo {

const int kErrnoNoMedium = ENOMEDIUM;
const int kErrnoWrongMedium = EMEDIUMTYPE;
const int kErrnoQuota = EDQUOT;

}  // namespace murvo

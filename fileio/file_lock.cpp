/*
 * Sorts the error numbers of a lock attempt into two groups that share no value, contention and no
 * lock support; zero belongs to neither.
 */
#include "fileio/file_lock.hpp"

#include <cerrno>

namespace murvo {

bool IsHeldByAnother(int error_number) {
  return error_number == EAGAIN || error_number == EACCES;
}

bool LocksAreUnsupported(int error_number) {
  return error_number == ENOLCK || error_number == EINVAL || error_number == EOPNOTSUPP;
}

}  // namespace murvo

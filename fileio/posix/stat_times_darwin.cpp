/*
 * Returns the access time first, the order futimens reads them in.
 */
#include "fileio/posix/stat_times.hpp"

namespace murvo {

std::array<timespec, 2> AccessAndModificationTimes(const struct stat& info) {
  return {info.st_atimespec, info.st_mtimespec};
}

}  // namespace murvo

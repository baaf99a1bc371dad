/*
 * Pairs the two times with access before modification, as futimens expects.
 */
#include "fileio/posix/stat_times.hpp"

namespace murvo {

std::array<timespec, 2> AccessAndModificationTimes(const struct stat& info) {
  return {info.st_atim, info.st_mtim};
}

}  // namespace murvo

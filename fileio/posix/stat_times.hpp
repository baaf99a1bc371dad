#pragma once
// A file's access and modification times as futimens takes them: struct stat names them
// st_atim and st_mtim on Linux, st_atimespec and st_mtimespec on macOS.
#include <sys/stat.h>

#include <array>
#include <ctime>

namespace murvo {

std::array<timespec, 2> AccessAndModificationTimes(const struct stat& info);

}  // namespace murvo

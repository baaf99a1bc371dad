#pragma once
// fsync as far as the platform lets it reach: to the disk itself.

namespace murvo {

// fsync's return value and errno.
int FullFsync(int fd);

}  // namespace murvo

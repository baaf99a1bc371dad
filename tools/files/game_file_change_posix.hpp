#pragma once
// A game file that a command changes: locked from its read to its write, as the editor
// locks it.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "fileio/unique_fd.hpp"

namespace murvo::tool {

// The regular file `name` opened with `access` after its name was followed as an output's,
// locked for writing, and still named so once the lock is held: a writer that held the lock
// may have replaced the file meanwhile, and the old one is nobody's any more.
UniqueFd OpenToChange(const std::string& name, int access, const std::function<void()>& on_wait,
                      struct stat& opened);

}  // namespace murvo::tool

#pragma once
// What the shared test support needs of the platform (fileio/{posix,windows}/test_child.cpp).
#include <filesystem>

namespace murvo::testing {

// A new, empty directory of the caller's only, under `base`; std::runtime_error when none
// could be made.
std::filesystem::path MakeUniqueDirectory(const std::filesystem::path& base);

}  // namespace murvo::testing

#pragma once
#include <cstdint>
#include <string>

namespace murvo::tool {

// Copies `from` into `to` data extent by data extent, so that a hole stays a hole.
void CopyKeepingHoles(int from, int to, std::int64_t size, const std::string& path);

}  // namespace murvo::tool

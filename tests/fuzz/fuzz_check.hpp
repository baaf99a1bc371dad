#pragma once
// What every fuzz target shares: a broken invariant ends the run at once with a message that
// names it, so that libFuzzer keeps the input and the report says what went wrong.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace murvo::fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\n%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

// The input as bytes; libFuzzer's buffer is exactly as long as the input, so a reader that
// runs past the end of a view of it is caught by AddressSanitizer.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace murvo::fuzz

#define MURVO_INVARIANT(condition) \
  ((condition) ? void(0) : ::murvo::fuzz::Broken(#condition, __FILE__, __LINE__))

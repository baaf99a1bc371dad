// Preloaded into a program under test: the first open of a file named MURVO_SWAP_NAME
// (by its last component) first renames MURVO_SWAP_FROM over MURVO_SWAP_TO, or, with
// MURVO_SWAP_FD=N, puts MURVO_SWAP_FROM opened for writing on descriptor N. That is a racing
// user's swap made at the worst moment, every time: after the program looked at the file
// and before it opens it.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool g_swapped = false;

void SwapBefore(const char* path) {
  const char* name = std::getenv("MURVO_SWAP_NAME");
  const char* from = std::getenv("MURVO_SWAP_FROM");
  const char* to = std::getenv("MURVO_SWAP_TO");
  if (g_swapped || path == nullptr || name == nullptr || from == nullptr || to == nullptr) return;
  const char* slash = std::strrchr(path, '/');
  if (std::strcmp(slash == nullptr ? path : slash + 1, name) != 0) return;
  g_swapped = true;
  if (const char* descriptor = std::getenv("MURVO_SWAP_FD")) {
    const int opened = ::open(from, O_WRONLY | O_CLOEXEC);
    ::dup2(opened, std::atoi(descriptor));
    ::close(opened);
    return;
  }
  std::rename(from, to);
}

mode_t ModeOf(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, unsigned))
                                              : 0;
}

template <typename Open>
Open Next(const char* name) {
  return reinterpret_cast<Open>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  SwapBefore(path);
  return Next<int (*)(const char*, int, mode_t)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  SwapBefore(path);
  return Next<int (*)(const char*, int, mode_t)>("open64")(path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  SwapBefore(path);
  return Next<int (*)(int, const char*, int, mode_t)>("openat")(directory, path, flags, mode);
}

int openat64(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  SwapBefore(path);
  return Next<int (*)(int, const char*, int, mode_t)>("openat64")(directory, path, flags, mode);
}

}  // extern "C"

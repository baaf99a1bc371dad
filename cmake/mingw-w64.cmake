# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model, which
# std::thread and std::mutex need): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MURVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MURVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MURVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MURVO_MINGW_TRIPLET}-windres)
# Headers and libraries of the target only; programs (the host's) from the host.
# MURVO_WINDOWS_DEPS: where tools/windows_deps.sh built what Debian has no mingw build of.
set(CMAKE_FIND_ROOT_PATH /usr/${MURVO_MINGW_TRIPLET} ${MURVO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests run under wine, one process per binary.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# Static programs: zlib (for libpng) from its archive, not from its DLL's import library.
set(ZLIB_USE_STATIC_LIBS ON)

#!/usr/bin/env bash
# Builds the libraries the Windows cross-build needs and Debian has no mingw build of, with
# the mingw-w64 toolchain, into PREFIX (the Windows build directory's deps/):
#   tools/windows_deps.sh PREFIX [JOBS]
# GoogleTest from Debian's own sources (/usr/src/googletest). Nothing of it enters the tree.
set -euo pipefail
prefix=$(realpath -m "$1")
jobs=${2:-2}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$source_dir/cmake/mingw-w64.cmake
work=$prefix/work
mkdir -p "$work"

if [ ! -e "$prefix/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work/googletest" -j "$jobs" >/dev/null
  cmake --install "$work/googletest" >/dev/null
fi

#!/usr/bin/env bash
# Builds the libraries the Windows cross-build needs and Debian has no mingw build of, with
# the mingw-w64 toolchain, into PREFIX (the Windows build directory's deps/):
#   tools/windows_deps.sh PREFIX [JOBS]
# GoogleTest from Debian's own sources (/usr/src/googletest), libpng from its source
# package. Nothing of either enters the tree.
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

# libpng from Debian's source package, fetched with a sources list of our own (deb-src), so
# that the machine's apt configuration stays as it is; zlib is Debian's mingw build.
if [ ! -e "$prefix/lib/libpng16.a" ] && [ ! -e "$prefix/lib/libpng.a" ]; then
  apt_dir=$work/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/source"
  echo "deb-src http://deb.debian.org/debian $(. /etc/os-release && echo "$VERSION_CODENAME") main" \
    >"$apt_dir/sources.list"
  apt_options=(-q -o Dir::Etc::SourceList="$apt_dir/sources.list"
    -o Dir::Etc::SourceParts=/nonexistent -o Dir::State::Lists="$apt_dir/lists")
  apt-get "${apt_options[@]}" update >/dev/null
  (cd "$apt_dir/source" && apt-get "${apt_options[@]}" source --download-only libpng1.6 \
    >/dev/null 2>&1)
  rm -rf "$work/libpng"
  mkdir -p "$work/libpng"
  tar -xzf "$apt_dir"/source/libpng1.6_*.orig.tar.gz -C "$work/libpng" --strip-components=1
  cmake -S "$work/libpng" -B "$work/libpng-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF \
    -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DSKIP_INSTALL_FILES=ON >/dev/null
  cmake --build "$work/libpng-build" -j "$jobs" >/dev/null
  cmake --install "$work/libpng-build" >/dev/null
fi

#!/usr/bin/env bash
# Makes sure the Debian packages that a make target needs are present:
#   tools/prereqs.sh [--tests] [--deb] [--windows] [PACKAGE]...
# Building and installing need only the compiler, CMake, make and ncurses; --tests adds what
# `make test` runs (GoogleTest, tmux, GNU screen and pyte as terminals to test in, and the
# locales' sources for the 8-bit terminal's tests, strace, fiu-utils, python3, groff, man-db
# and bash-completion for the manuals and completion, less and procps's pgrep that the
# terminal tests drive, acl and attr for the ACLs and extended attributes that a replaced file
# keeps, gnumeric's ssconvert that saves sheets as a spreadsheet does, the package tools,
# lintian that checks the package, git that makes the source tarball), --deb what `make deb`
# runs, --windows the cross-build for Windows and wine to run it (`make windows`,
# `make test-windows`); further names are extras of a single target (clang-tidy, valgrind...).
# As root the missing ones are installed with apt-get; otherwise they are named and we stop,
# because a half-configured build fails later with far less helpful messages.
set -u
build_packages=(cmake make g++ pkgconf libncurses-dev libpng-dev)
deb_packages=(dpkg-dev file)
windows_packages=(mingw-w64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64
  googletest binutils-mingw-w64-x86-64)
test_packages=(libgtest-dev tmux screen python3-pyte locales fiu-utils strace python3 groff-base
  man-db bash-completion less procps acl attr gnumeric libclang-rt-14-dev lintian git
  "${deb_packages[@]}")

packages=("${build_packages[@]}")
commands=(cmake make g++ pkg-config)
while [ $# -gt 0 ]; do
  case "$1" in
    --tests) packages+=("${test_packages[@]}")
      commands+=(tmux strace python3 groff man less pgrep setfacl setfattr ssconvert lintian git) ;;
    --deb) packages+=("${deb_packages[@]}"); commands+=(dpkg-shlibdeps) ;;
    --windows) packages+=("${windows_packages[@]}"); commands+=(x86_64-w64-mingw32-g++-posix wine) ;;
    *) packages+=("$1") ;;
  esac
  shift
done

if ! command -v dpkg-query >/dev/null 2>&1; then
  # Not Debian: the best we can do is to check the commands and let CMake report libraries.
  for tool in "${commands[@]}"; do
    command -v "$tool" >/dev/null 2>&1 || echo "prereqs: '$tool' was not found; please install it" >&2
  done
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "prereqs: installing missing Debian packages: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2 && apt-get install -y -q --no-install-recommends "${missing[@]}" >&2 && exit 0
  echo "prereqs: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
echo "prereqs: missing Debian packages: ${missing[*]}" >&2
echo "prereqs: install them with: sudo apt-get install ${missing[*]}" >&2
exit 1

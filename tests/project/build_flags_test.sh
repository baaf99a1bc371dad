#!/usr/bin/env bash
# build_flags_test.sh SOURCE_DIR: the compiler and linker flags of the environment, as a
# distribution passes them (CPPFLAGS, CFLAGS, CXXFLAGS, LDFLAGS), reach the compiler and the
# linker: with cmake alone on a new build directory, and through the Makefile on a new and an
# existing one. Configures only.
set -u
source_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/project_harness.sh"
ph_own_make CPPFLAGS CFLAGS CXXFLAGS LDFLAGS

# expect BUILD_DIR MARK: the flags marked MARK are where each kind belongs.
expect() {
  local build=$1 mark=$2 command link cache
  command=$(grep '"command"' "$build/compile_commands.json" | grep -F 'cfgread/main.cpp')
  link=$(cat "$build/cfgread/CMakeFiles/murvoed.dir/link.txt" 2>/dev/null)
  cache=$(grep '^CMAKE_C_FLAGS:' "$build/CMakeCache.txt")
  for flag in -DCPP_$mark -DCXX_$mark; do
    [[ $command == *" $flag "* ]] || fail "$build: the C++ compiler is not given $flag: $command"
  done
  [[ $command != *"-DC_$mark"* ]] || fail "$build: the C++ compiler is given the C flags"
  for flag in -DCPP_$mark -DC_$mark; do
    [[ $cache == *"$flag"* ]] || fail "$build: the C flags lack $flag: $cache"
  done
  [[ $link == *"-Wl,-rpath-link,/$mark"* ]] || fail "$build: the linker is not given LDFLAGS: $link"
}
flags() { # flags MARK: the four variables for an environment
  echo "CPPFLAGS=-DCPP_$1" "CFLAGS=-DC_$1" "CXXFLAGS=-DCXX_$1" "LDFLAGS=-Wl,-rpath-link,/$1"
}
configure_log=$scratch/configure.log

# cmake alone takes them when it first configures a build directory.
# shellcheck disable=SC2046 # the assignments are words of their own
if env $(flags direct) cmake -S "$source_dir" -B "$scratch/direct" -DBUILD_TESTING=OFF \
     >"$configure_log" 2>&1; then
  expect "$scratch/direct" direct
else
  cat "$configure_log" >&2
  fail "cmake could not configure"
fi

# The Makefile gives them to a new build directory and to one that exists.
for mark in first second; do
  # shellcheck disable=SC2046
  if (cd "$source_dir" && env $(flags $mark) make configure BUILD_DIR="$scratch/make") \
       >"$configure_log" 2>&1; then
    expect "$scratch/make" $mark
  else
    cat "$configure_log" >&2
    fail "make configure failed"
  fi
done

[ "$failures" -eq 0 ] && echo "build flags: all checks passed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# make_install_test.sh SOURCE_DIR: `make` in a new build directory configures without the
# tests and builds with GoogleTest hidden from CMake; `make install` honours DESTDIR with
# PREFIX or the GNU prefix, installs stripped binaries, and `make uninstall` takes them away
# (only from where they went).
set -u
source_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/project_harness.sh"
# The plain build is what is checked here.
ph_own_make
build=$scratch/build
run_make() {
  (cd "$source_dir" && make BUILD_DIR="$build" JOBS=2 "$@") >"$scratch/make.log" 2>&1 ||
    { tail -20 "$scratch/make.log" >&2; fail "make $* failed"; return 1; }
}

if run_make build CMAKE_EXTRA=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON; then
  grep -q '^BUILD_TESTING:BOOL=OFF$' "$build/CMakeCache.txt" ||
    fail "a new build directory was configured with the tests"
  ! grep -q "Entering directory" "$scratch/make.log" || fail "make prints Entering directory"
fi

stage=$scratch/stage
for assignment in PREFIX=/opt/murvo prefix=/opt/murvo; do
  rm -rf "$stage"
  run_make install DESTDIR="$stage" "$assignment" || continue
  for program in murvoed murvoed-tool; do
    description=$(file -b "$stage/opt/murvo/bin/$program" 2>&1)
    [[ $description == *", stripped"* ]] || fail "$assignment: bin/$program: $description"
  done
  for file in share/man/man1/murvoed.1.gz share/man/man5/murvoed.cfg.5.gz share/doc/murvoed/LICENSE \
              share/bash-completion/completions/murvoed-tool; do
    [ -f "$stage/opt/murvo/$file" ] || fail "$assignment: $file was not installed"
  done
  "$stage/opt/murvo/bin/murvoed-tool" --help >/dev/null || fail "installed murvoed-tool fails"
  # Asked for the same prefix without the DESTDIR the install went to: refused, nothing gone.
  if (cd "$source_dir" && make BUILD_DIR="$build" uninstall "$assignment") >/dev/null 2>&1; then
    fail "$assignment: make uninstall without DESTDIR followed an install made with one"
  fi
  [ -f "$stage/opt/murvo/bin/murvoed" ] || fail "$assignment: a refused uninstall removed files"
  run_make uninstall DESTDIR="$stage" "$assignment"
  left=$(cd "$stage" && find . ! -type d)
  [ -z "$left" ] || fail "$assignment: make uninstall left: $left"
done

[ "$failures" -eq 0 ] && echo "make, make install, make uninstall: all checks passed"
[ "$failures" -eq 0 ]

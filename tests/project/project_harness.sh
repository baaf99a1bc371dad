# shellcheck shell=bash
# What the project's tests share: a scratch directory that goes at the end, failures counted
# as they are told, and a make of its own.

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# ph_own_make [VARIABLE]...: what follows runs make as a make of its own, not as part of the
# make that started ctest, nor with its SANITIZE=1 or build directories, which make passes
# on in the environment; the VARIABLEs named are cleared as well.
ph_own_make() {
  unset MAKEFLAGS MAKELEVEL MFLAGS SANITIZE BUILD_DIR DEB_BUILD_DIR CMAKE_EXTRA "$@"
}

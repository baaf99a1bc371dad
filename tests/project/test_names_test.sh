#!/usr/bin/env bash
# test_names_test.sh BUILD_DIR: every test name fits the line that `ctest --progress` shows on
# an 80-column terminal ("454/454 Test #454: " and the name), so that the line is overwritten
# in place rather than wrapped.
set -u
cd "$1" || exit 1
longest=61
long=$(ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | awk -v n=$longest 'length($0) > n')
if [ -n "$long" ]; then
  echo "FAIL: test names longer than $longest characters (shorten them, or give a"
  echo "parameterised test a shorter name generator):"
  printf '%s\n' "$long"
  exit 1
fi
echo "test names: all fit in $longest characters"

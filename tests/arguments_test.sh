#!/usr/bin/env bash
# murvoed --help and --version print to standard output and exit 0 without touching the
# terminal or any file; any other argument is a usage error on standard error, status 2.
# Usage: arguments_test.sh MURVOED VERSION
set -u
source "$(dirname "$0")/tmux_harness.sh"
program=$(realpath "$1") version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-arguments.XXXXXX")
trap 'th_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1

TH_NAME="--version and --help"
"$program" --version >out 2>err
status=$?
[ "$status" = 0 ] || th_fail "--version: status $status"
[ "$(head -n 1 out)" = "murvoed $version" ] || th_fail "--version's first line: $(head -n 1 out)"
grep -q '^License: MIT' out || th_fail "--version names no licence: $(cat out)"
[ ! -s err ] || th_fail "--version wrote to standard error: $(cat err)"
"$program" --help >out 2>err
status=$?
[ "$status" = 0 ] || th_fail "--help: status $status"
[ ! -s err ] || th_fail "--help wrote to standard error: $(cat err)"
for needed in 'Usage: murvoed' 'current directory' ESCDELAY 'Exit status' 'murvoed(1)' Enter; do
  grep -qF -- "$needed" out || th_fail "--help does not mention '$needed'"
done
wide=$(awk 'length > 79' out)
[ -z "$wide" ] || th_fail "--help has lines wider than 79 columns: $wide"
# -V and -h are the same as --version and --help, as for murvoed-tool.
"$program" -V >short 2>&1 && "$program" --version >long 2>&1 && cmp -s short long ||
  th_fail "-V is not --version: $(cat short)"
"$program" -h >short 2>&1 && "$program" --help >long 2>&1 && cmp -s short long ||
  th_fail "-h is not --help: $(cat short)"
grep -q -- '--backup' long || th_fail "--help does not mention --backup"
rm out err short long
[ -z "$(ls -A)" ] || th_fail "files were created: $(ls -A)"
th_pass

TH_NAME="usage errors"
for arguments in --bogus -x "extra" "--help extra" "extra --version" "" --suffix --help=1 \
  --backup=bogus --backup=n --suffix=a/b "-b extra"; do
  # shellcheck disable=SC2086  # the words are the arguments
  if [ -z "$arguments" ]; then "$program" "" >out 2>err; else "$program" $arguments >out 2>err; fi
  status=$?
  [ "$status" = 2 ] || th_fail "'$arguments': status $status, expected 2"
  [ ! -s out ] || th_fail "'$arguments' wrote to standard output: $(cat out)"
  grep -q 'Usage: murvoed' err || th_fail "'$arguments': no usage on standard error: $(cat err)"
  [ "$(wc -l <err)" -le 2 ] || th_fail "'$arguments': a long usage error: $(cat err)"
  # Named as the user calls it, not by the path it was started by (this test's is absolute).
  head -n 1 err | grep -q '^murvoed: ' || th_fail "'$arguments': not named murvoed: $(cat err)"
done
"$program" --backup=bogus 2>err
grep -qF "murvoed: invalid argument 'bogus' for 'backup type'" err || th_fail "--backup=bogus: $(cat err)"
VERSION_CONTROL=bogus "$program" -b 2>err
grep -qF "for '\$VERSION_CONTROL'" err || th_fail "VERSION_CONTROL=bogus: $(cat err)"
rm out err
th_pass

# In a terminal: the text is printed as it is and the terminal is left alone.
for option in --version --help; do
  TH_NAME="$option in a terminal"
  th_start --dir "$work" -- "$program" "$option"
  th_wait_exit 0
  th_expect_tty_restored
  th_expect_normal_screen
  th_wait_row 1 "$( "$program" "$option" | head -n 1)"
  th_expect_keypad_restored
  [ -z "$(ls -A "$work")" ] || th_fail "files were created: $(ls -A "$work")"
  th_pass
  th_cleanup
done

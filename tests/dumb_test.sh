#!/usr/bin/env bash
# A terminal that cannot place the cursor (TERM=dumb, or any description without cup) is
# refused before anything is drawn or opened: one line on standard error saying why and what
# to use instead, exit status 1, the terminal's modes untouched and no game file created.
# Usage: dumb_test.sh MURVOED
set -u
here=$(dirname "$0")
source "$here/tmux_harness.sh"
terminfo=$(mktemp -d "${TMPDIR:-/tmp}/murvo-terminfo.XXXXXX")
games=$(mktemp -d "${TMPDIR:-/tmp}/murvo-games.XXXXXX")
trap 'th_cleanup; rm -rf "$terminfo" "$games"' EXIT
# vt100 without cursor addressing, under a name of its own.
infocmp vt100 | sed -e 's/^vt100|[^,]*,/nocup|vt100 without cup,/' -e 's/\bcup=[^,]*,//' \
  >"$terminfo/nocup.src" && tic -o "$terminfo" "$terminfo/nocup.src" ||
  th_fail "could not make a description without cup"

for term in dumb nocup; do
  TH_NAME="refused terminal ($term)"
  th_start --term "$term" --env TERMINFO="$terminfo" --dir "$games" --err "$terminfo/errors" \
    -- "$1"
  th_wait_exit 1
  th_expect_tty_restored
  th_wait_row 1 "$TH_MARK"
  errors=$(cat "$terminfo/errors")
  [ "$(wc -l <"$terminfo/errors")" = 1 ] || th_fail "not one line on standard error: $errors"
  grep -q "TERM=$term" <<<"$errors" && grep -q "cannot place the cursor" <<<"$errors" &&
    grep -q "xterm" <<<"$errors" ||
    th_fail "standard error does not say why and what to use: $errors"
  [ -z "$(ls -A "$games")" ] || th_fail "files were created: $(ls -A "$games")"
  th_pass
  th_cleanup
done

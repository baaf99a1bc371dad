#!/usr/bin/env bash
# Every kind of end leaves the terminal as it was found: its modes and keypad mode, and the
# normal screen (never the alternate one, which would hide the user's scrollback), with the
# last screen still on it and the shell going on at the program's cursor. A line the shell
# prints afterwards survives another full-screen program coming and going.
# Usage: ends_test.sh MURVOED TERM
set -u
here=$(dirname "$0")
source "$here/tmux_harness.sh"
source "$here/faults/fixtures.sh"
program=$(realpath "$1") term=$2
export LC_ALL=C.UTF-8  # the pointer glyph in the expected rows

# begin NAME [th_start options] [-- COMMAND...]: a session on fresh game files.
begin() {
  TH_NAME="end by $1 ($term)"
  shift
  local options=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  [ $# -gt 0 ] || set -- "$program"
  th_start --term "$term" "${options[@]}" -- "$@"
  fx_game_files "$TH_DIR" 7
  cp "$TH_DIR/murvo.dat" "$TH_DIR/murvo.dat.before"
  th_wait_row 3 "» Change amount of blood"
  th_expect_normal_screen "while the program runs"
}
# finish STATUS: the end and what the terminal is left with.
finish() {
  th_wait_exit "$1"
  th_expect_tty_restored
  th_expect_keypad_restored
  th_expect_normal_screen "after the end"
  cmp -s "$TH_DIR/murvo.dat" "$TH_DIR/murvo.dat.before" || th_fail "murvo.dat changed"
}
done_with() { th_pass; th_cleanup; }

# Quit. Then, after Enter, the shell prints a line and a pager uses the alternate screen and
# leaves it: the normal screen, with the menu and that line, comes back.
begin "Quit" --after 'read -r _ && echo "the next command" && env -u LESS less /etc/hostname'
th_keys Escape
finish 0
th_keys Enter  # for the shell's read
th_wait_screen_has "(END)"
th_keys q
th_wait_row 11 "the next command"
th_expect_shell_colours "the next command" "after the end"
th_wait_row 1 "  MurvoEd 2.05"
th_wait_row 10 "  $TH_MARK"
th_expect_normal_screen "after the pager"
done_with

# The break stop, from a prompt.
begin "the break stop"
th_keys Enter
th_wait_row 10 "  Amount of blood (0 - 32767):"
th_keys C-c
th_wait_row 11 "Hit any key to return to system"
th_expect_running 0.5  # keys typed in the stop's first moments are discarded
th_keys x
finish 130
th_wait_row 12 "$TH_MARK"
done_with

# The failure stop: over the file size limit a write fails with EFBIG ("Disk full") instead
# of the process being killed by SIGXFSZ.
begin "the failure stop" -- "$(command -v bash)" -c 'ulimit -f 0 && exec "$0"' "$program"
th_keys Enter
th_wait_row 10 "  Amount of blood (0 - 32767):"
th_text 300
th_keys Enter
th_wait_row 14 "Hit any key to return to system"
th_row 12 | grep -q '^Disk full in module CFGREAD  at address ' ||
  th_fail "row 12 is '$(th_row 12)', expected the Disk full report"
th_expect_running 0.5
th_keys x
finish 1
done_with

for signal in TERM HUP QUIT; do
  begin "SIG$signal"
  th_keys Down
  th_wait_row 4 "» Edit weapons"
  th_signal "$signal"
  finish $((128 + $(kill -l "$signal")))
  th_wait_row 4 "» Edit weapons"
  th_wait_row 5 "${TH_MARK}e palettte"
  done_with
done

# The reader of a redirected standard output goes away: the next write fails (SIGPIPE is
# ignored) and the program ends with status 1, the terminal restored.
TH_NAME="end by a gone reader ($term)"
pipeline='"$0" | head -c 50 >/dev/null; exit "${PIPESTATUS[0]}"'
th_start --term "$term" -- "$(command -v bash)" -c "$pipeline" "$program"
fx_game_files "$TH_DIR" 7
cp "$TH_DIR/murvo.dat" "$TH_DIR/murvo.dat.before"
for _ in $(seq 50); do  # each Down redraws the pointer: a write to the pipe
  [ -e "$TH_DIR/status" ] && break
  th_keys Down
  sleep 0.1
done
finish 1
done_with

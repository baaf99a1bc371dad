#!/usr/bin/env bash
# Signals from outside: SIGINT is Ctrl-Break, which the menu ignores; SIGTERM and SIGHUP end
# the program with 128 plus the signal's number, the terminal restored and the last screen
# kept, the shell going on at the program's cursor.
# Usage: signals_test.sh PROGRAM
set -u
source "$(dirname "$0")/tmux_harness.sh"

for signal in TERM HUP; do
  TH_NAME="signals (SIG$signal)"
  th_start -- "$1"
  th_wait_row 3 "» Change amount of blood"
  th_signal INT
  th_keys Down
  th_wait_row 4 "» Edit weapons"
  th_expect_running 0.3

  th_signal "$signal"
  [ "$signal" = TERM ] && th_wait_exit 143 || th_wait_exit 129
  th_expect_tty_restored
  # The pointer was drawn with a newline after it: the cursor stood at row 5, column 1.
  th_wait_row 1 "  MurvoEd 2.05"
  th_wait_row 4 "» Edit weapons"
  th_wait_row 5 "${TH_MARK}e palettte"
  th_wait_row 22 "Programmed by the MurvoEd team"
  th_expect_cursor 5 $((1 + ${#TH_MARK}))
  th_pass
  th_cleanup
done

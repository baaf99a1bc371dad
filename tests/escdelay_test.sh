#!/usr/bin/env bash
# ESCDELAY (milliseconds) sets how long the program waits after Esc for the rest of a key:
# raised, an arrow key whose bytes arrive apart (a slow remote link) is still the arrow key.
# Usage: escdelay_test.sh KEY_ECHO_PROGRAM
set -u
source "$(dirname "$0")/tmux_harness.sh"
TH_NAME="ESCDELAY"

th_start --env ESCDELAY=2000 -- "$1"
th_wait_row 1 "ready"
th_keys Escape
sleep 0.3  # far below the 2 seconds asked for, far above the default wait
th_text "[B"
th_wait_row 1 "1: 0 80"
th_keys Escape  # a lone Esc is still Esc once the wait is over
th_wait_row 1 "2: 27"
th_keys C-x
th_wait_exit 0
th_pass

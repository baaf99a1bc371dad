#!/usr/bin/env bash
# A window smaller than 80x25 shows a notice instead of the screen, and the screen comes back
# as soon as the window is large enough, whenever it is resized.
# Usage: resize_test.sh PROGRAM
set -u
source "$(dirname "$0")/tmux_harness.sh"
TH_NAME="small window"
notice="MurvoEd needs a window of at least 80x25"

th_start --size 70x20 -- "$1"
th_wait_screen "$notice"
th_resize 80 25
th_wait_row 3 "» Change amount of blood"
th_wait_row 22 "Programmed by the MurvoEd team"
th_resize 79 30
th_wait_screen "$notice"
th_keys Up  # keys still count while the notice is shown
th_resize 100 30
th_wait_row 6 "» Exit"
th_wait_row 22 "Programmed by the MurvoEd team"
th_resize 30 10
th_wait_screen "${notice:0:30}"
th_resize 80 25
th_wait_row 6 "» Exit"
th_keys Escape
th_wait_exit 0
th_expect_tty_restored
th_wait_row 10 "  $TH_MARK"
th_pass

#!/usr/bin/env bash
# A window smaller than 80x25 shows a notice with its present size instead of the screen, and
# keys typed behind it are only answered with the bell: nothing the user cannot see happens.
# As soon as the window is large enough the screen comes back as it was, and keys act again.
# Usage: resize_test.sh MENU_ONLY_PROGRAM MURVOED
set -u
here=$(dirname "$0")
source "$here/tmux_harness.sh"
source "$here/faults/fixtures.sh"
export LC_ALL=C.UTF-8
notice="MurvoEd needs a window of at least 80x25"

TH_NAME="small window"
th_start --size 70x20 -- "$1"
th_wait_screen "$notice
This window is 70x20"
th_resize 80 25
th_wait_row 3 "» Change amount of blood"
th_wait_row 22 "Programmed by the MurvoEd team"
th_resize 79 30
th_wait_screen "$notice
This window is 79x30"
th_record_output
th_keys Up Up
th_wait_bells 2  # read and dropped before the window grows
th_resize 100 30
th_wait_row 3 "» Change amount of blood"
th_wait_row 22 "Programmed by the MurvoEd team"
th_keys Up  # keys act again
th_wait_row 6 "» Exit"
th_resize 30 10
th_wait_screen "${notice:0:30}
This window is 30x10"
th_resize 80 25
th_wait_row 6 "» Exit"
th_keys Escape
th_wait_exit 0
th_expect_tty_restored
th_wait_row 10 "  $TH_MARK"
th_pass
th_cleanup

# Enter, Enter behind the notice would set the blood amount to 0 unseen.
TH_NAME="small window (nothing written blind)"
th_start --size 79x25 -- "$2"
fx_game_files "$TH_DIR" 13
cp "$TH_DIR/murvo.dat" "$TH_DIR/murvo.dat.before"
th_wait_screen "$notice
This window is 79x25"
th_record_output
th_keys Enter Enter
th_wait_bells 2
th_expect_running 0.5
th_resize 80 25
th_wait_row 3 "» Change amount of blood"
th_wait_row 10 ""
cmp -s "$TH_DIR/murvo.dat" "$TH_DIR/murvo.dat.before" ||
  th_fail "murvo.dat changed behind the notice"
th_keys Escape
th_wait_exit 0
cmp -s "$TH_DIR/murvo.dat" "$TH_DIR/murvo.dat.before" || th_fail "murvo.dat changed"
th_pass

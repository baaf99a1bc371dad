#!/usr/bin/env bash
# The visible cursor stands where the next typed character goes: after an answer that fills a
# row to its 80th column, that is the first column of the next row.
# Usage: cursor_test.sh MURVOED
set -u
here=$(dirname "$0")
source "$here/tmux_harness.sh"
source "$here/faults/fixtures.sh"
TH_NAME="cursor after the 80th column"
export LC_ALL=C.UTF-8

th_start -- "$1"
fx_game_files "$TH_DIR" 17
th_wait_row 3 "» Change amount of blood"
th_keys Down Down Enter
th_wait_row 10 "  Filename:"
th_expect_cursor 10 13
name=$(printf 'x%.0s' $(seq 67))  # "  Filename: " and 67 letters end in column 79
th_text "$name"
th_wait_row 10 "  Filename: $name"
th_expect_cursor 10 80
th_text y
th_wait_row 10 "  Filename: ${name}y"
th_expect_cursor 11 1
th_keys BSpace
th_wait_row 10 "  Filename: $name"
th_expect_cursor 10 80
th_signal TERM
th_wait_exit 143
th_pass

#!/usr/bin/env bash
# The keypad as a PC's with NumLock on: its Enter is Enter in the menu, both lists, the
# prompts and the apply question, and a number typed on its digits reaches the prompt.
# Usage: keypad_test.sh MURVOED TERM
set -u
here=$(dirname "$0")
source "$here/tmux_harness.sh"
source "$here/faults/fixtures.sh"
TH_NAME="keypad ($2)"
export LC_ALL=C.UTF-8
value_at() {  # value_at FILE OFFSET SIZE: the little-endian number there
  python3 - "$@" <<'PY'
import sys
data, offset, size = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3])
print(int.from_bytes(data[offset:offset + size], "little"))
PY
}

th_start --term "$2" -- "$1"
fx_game_files "$TH_DIR" 11
th_wait_row 3 "» Change amount of blood"

th_keys KPEnter
th_wait_row 10 "  Amount of blood (0 - 32767):"
th_keys KP3 KP1 KP2 KP5
th_wait_row 10 "  Amount of blood (0 - 32767): 3125"
th_keys KPEnter
th_wait_row 11 "Amount of blood changed"
th_wait_row 10 ""
[ "$(value_at "$TH_DIR/murvo.dat" 14 2)" = 3125 ] || th_fail "murvo.dat does not hold 3125"

th_keys Down KPEnter
th_wait_row 3 "» GUN01"
th_keys KPEnter
th_wait_row 1 "  WEAPONS:        OPTIONS:"
th_keys KPEnter
th_wait_row 23 "                  New (0-255):"
th_keys KP7 KP7 KPEnter
th_wait_row 23 ""
th_keys Escape
th_wait_row 1 "  WEAPONS:"
th_keys Escape
th_wait_row 23 "Do you want to apply these changes to Murvo? (y/n)"
th_text y
th_keys KPEnter
th_wait_row 1 "  MurvoEd 2.05"
[ "$(value_at "$TH_DIR/murvo.exe" 1000 1)" = 77 ] || th_fail "murvo.exe does not hold 77"
th_keys Escape
th_wait_exit 0
th_pass

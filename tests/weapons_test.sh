#!/usr/bin/env bash
# "Edit weapons" in a real terminal: both lists wrap both ways, a 1-, 2-, 4-byte and a text
# field are changed, y writes exactly those bytes into murvo.exe, and on the next visit n
# leaves it as it is.
# Usage: weapons_test.sh PROGRAM
set -u
source "$(dirname "$0")/tmux_harness.sh"
TH_NAME="weapons editor"
export LC_ALL=C.UTF-8  # so that ${#text} counts the pointer glyph as one column

th_start -- "$1"
cd "$TH_DIR" || th_fail "no test directory"

# Four fields: AMMO (1 byte at 1000), POWER (2 at 2000), RANGE (4 at 3000), NAME (14 at
# 112233, the weapon name records themselves).
game_files=$(dirname "$0")/game_files.py
python3 "$game_files" cfg murvoed.cfg AMMO:1000:1 POWER:2000:2 RANGE:3000:4 NAME:112233:14
python3 "$game_files" exe murvo.exe 112806 GUN%02d
patch_bytes() {  # patch_bytes FILE POSITION PRINTF-FORMAT (1-based position)
  # shellcheck disable=SC2059
  printf "$3" | dd of="$1" bs=1 seek=$(($2 - 1)) conv=notrunc status=none
}
patch_bytes murvo.exe 1001 '\x07'  # weapon 1's AMMO
cp murvo.exe original.exe

pad() {  # pad TEXT WIDTH
  local text=$1
  while [ ${#text} -lt "$2" ]; do text+=" "; done
  printf '%s' "$text"
}
option_row() {  # option_row WEAPON-COLUMN POINTER FIELD VALUE
  printf '%s%s %s%s' "$(pad "$1" 16)" "$2" "$(pad "$3" 46)" "$4" | sed 's/ *$//'
}

th_wait_row 1 "  MurvoEd 2.05"
th_keys Down Enter
th_wait_row 1 "  WEAPONS:"
th_wait_row 3 "» GUN01"
th_wait_row 22 "  GUN20"

# The weapon list wraps: Up from weapon 1 shows weapon 40, Down brings weapon 1 back.
th_keys Up
th_wait_row 3 "» GUN40"
th_wait_row 4 "  GUN01"
th_wait_row 22 "  GUN19"
th_keys Down Down
th_wait_row 3 "» GUN02"

# Weapon 2's options; with 4 fields the rows repeat them.
th_keys Enter
th_wait_row 1 "  WEAPONS:        OPTIONS:"
th_wait_row 3 "$(option_row "» GUN02" "»" AMMO " 0")"
th_wait_row 7 "$(option_row "  GUN06" " " AMMO " 0")"
th_keys Up
th_wait_row 3 "$(option_row "» GUN02" "»" NAME GUN02)"
th_keys Down
th_wait_row 3 "$(option_row "» GUN02" "»" AMMO " 0")"

enter_value() {  # enter_value PROMPT ANSWER FIELD SHOWN
  th_keys Enter
  th_wait_row 23 "$(pad "" 18)$1"
  th_text "$2"
  th_keys Enter
  th_wait_row 23 ""
  th_wait_row 3 "$(option_row "» GUN02" "»" "$3" "$4")"
}
enter_value "New (0-255):" 200 AMMO " 200"
th_keys Down
enter_value "New (0-32767):" 1000 POWER " 1000"
th_keys Down
enter_value "New (0-2147483647):" 70000 RANGE " 70000"
th_keys Down
th_keys Enter
th_wait_row 23 "$(pad "" 18)New (Max 13 char.):"
th_text "plasma"
th_keys Enter
th_wait_row 3 "$(option_row "» GUN02" "»" NAME PLASMA)"

th_keys Escape
th_wait_row 1 "  WEAPONS:"
th_wait_row 3 "» PLASMA"
th_keys Escape
th_wait_row 23 "Do you want to apply these changes to Murvo? (y/n)"
th_expect_cursor 23 51
th_text "y"
th_keys Enter
th_wait_row 1 "  MurvoEd 2.05"

cp original.exe expected.exe
patch_bytes expected.exe 1002 '\xc8'
patch_bytes expected.exe 2004 '\xe8\x03'
patch_bytes expected.exe 3008 '\x70\x11\x01\x00'
patch_bytes expected.exe 112261 '\x06PLASMA\x00\x00\x00\x00\x00\x00\x00'
cmp expected.exe murvo.exe || th_fail "murvo.exe does not hold the values entered"

# The next visit reads the file afresh and opens the option list where it was left (NAME).
th_keys Down Enter
th_wait_row 4 "  PLASMA"
th_keys Enter
th_wait_row 3 "$(option_row "» GUN01" "»" NAME GUN01)"
th_keys Enter
th_wait_row 23 "$(pad "" 18)New (Max 13 char.):"
th_text "zap"
th_keys Enter
# The weapon column is redrawn only once the option list is left.
th_wait_row 3 "$(option_row "» GUN01" "»" NAME ZAP)"
th_keys Escape
th_wait_row 1 "  WEAPONS:"
th_wait_row 3 "» ZAP"
th_keys Escape
th_wait_row 23 "Do you want to apply these changes to Murvo? (y/n)"
th_text "n"
th_keys Enter
th_wait_row 1 "  MurvoEd 2.05"
cmp expected.exe murvo.exe || th_fail "murvo.exe changed although the answer was n"

th_keys Escape
th_wait_exit 0
th_pass

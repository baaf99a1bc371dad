#!/usr/bin/env bash
# SIGTERM, SIGHUP or SIGQUIT from outside while the program waits in each of its places: the
# menu, the blood amount and palette file prompts, the weapon and option lists, the value
# prompt and the apply question. Each time: exit status 128 + the signal, the terminal's modes
# and keypad restored, the normal screen shown, and the game files unchanged, except for what
# a completed write had already put there.
# Usage: signals_test.sh PROGRAM TERM|HUP|QUIT
set -u
here=$(dirname "$0")
source "$here/../tmux_harness.sh"
source "$here/fixtures.sh"
program=$1 signal=$2
case $signal in TERM) status=143 ;; HUP) status=129 ;; QUIT) status=131 ;; *) th_fail "no such signal: $signal" ;; esac
export LC_ALL=C.UTF-8  # the pointer glyph in the expected rows
original=$(mktemp -d "${TMPDIR:-/tmp}/murvo-signals.XXXXXX")
trap 'th_cleanup; rm -rf "$original"' EXIT
fx_game_files "$original" 5
python3 - "$original" <<'PY'
import sys
d = sys.argv[1]
dat = bytearray(open(f"{d}/murvo.dat", "rb").read()); dat[14:16] = (300).to_bytes(2, "little")
open(f"{d}/blood.written", "wb").write(dat)
exe = bytearray(open(f"{d}/murvo.exe", "rb").read()); exe[1000] = 77
open(f"{d}/weapons.written", "wb").write(exe)
PY

start() {  # start PLACE: a fresh session on fresh copies of the game files
  TH_NAME="SIG$signal $1"
  th_start -- "$program"
  cp "$original"/murvo.* "$original"/murvoed.cfg "$original"/pal.pal "$TH_DIR/"
  th_wait_row 3 "» Change amount of blood"
}
# expect_open FILE: the program holds FILE open as the signal comes (so that the check after
# it means something).
expect_open() {
  ls -l "/proc/$TH_PID/fd" 2>/dev/null | grep -q "$TH_DIR/$1\$" || th_fail "$1 is not open"
}
# stop FILE=EXPECTED...: the signal, then the checks; EXPECTED is a file of $original.
stop() {
  th_signal "$signal"
  th_wait_exit "$status"
  th_expect_tty_restored
  th_expect_keypad_restored
  th_expect_normal_screen
  local check
  for check in "$@"; do
    cmp -s "$original/${check#*=}" "$TH_DIR/${check%%=*}" || th_fail "${check%%=*} changed"
  done
  [ "$(cd "$TH_DIR" && ls murvo* pal.pal)" = "$(printf '%s\n' murvo.dat murvo.exe murvoed.cfg pal.pal)" ] ||
    th_fail "stray game files: $(ls "$TH_DIR")"
  th_pass
  th_cleanup
}
unchanged=(murvo.dat=murvo.dat murvo.exe=murvo.exe murvoed.cfg=murvoed.cfg pal.pal=pal.pal)

# to_apply_question VALUE: from the menu, weapon 1's AMMO set to VALUE, then Esc twice.
to_apply_question() {
  th_keys Down Enter
  th_wait_row 3 "» GUN01"
  th_keys Enter
  th_wait_row 1 "  WEAPONS:        OPTIONS:"
  th_keys Enter
  th_wait_row 23 "                  New (0-255):"
  th_text "$1"
  th_keys Enter
  th_wait_row 23 ""
  th_keys Escape
  th_wait_row 1 "  WEAPONS:"
  th_keys Escape
  th_wait_row 23 "Do you want to apply these changes to Murvo? (y/n)"
}

start "in the menu"
th_keys Down
th_wait_row 4 "» Edit weapons"
stop "${unchanged[@]}"

# An amount already written stays; the one being typed when the signal comes is not written.
start "in the blood amount prompt, after an amount was written"
th_keys Enter
th_wait_row 10 "  Amount of blood (0 - 32767):"
th_text 300
th_keys Enter
th_wait_row 11 "Amount of blood changed"
th_wait_row 11 ""
cmp -s "$original/blood.written" "$TH_DIR/murvo.dat" || th_fail "the amount 300 was not written"
th_keys Enter
th_wait_row 10 "  Amount of blood (0 - 32767):"
th_text 555
th_wait_row 10 "  Amount of blood (0 - 32767): 555"
expect_open murvo.dat
stop murvo.dat=blood.written murvo.exe=murvo.exe murvoed.cfg=murvoed.cfg

start "in the palette file prompt"
th_keys Down Down Enter
th_wait_row 10 "  Filename:"
th_text pal.pal
th_wait_row 10 "  Filename: pal.pal"
stop "${unchanged[@]}"

start "in the weapon list"
th_keys Down Enter
th_wait_row 3 "» GUN01"
stop "${unchanged[@]}"

start "in the option list"
th_keys Down Enter
th_wait_row 3 "» GUN01"
th_keys Down Enter
th_wait_row 1 "  WEAPONS:        OPTIONS:"
stop "${unchanged[@]}"

start "in the value prompt"
th_keys Down Enter
th_wait_row 3 "» GUN01"
th_keys Enter
th_wait_row 1 "  WEAPONS:        OPTIONS:"
th_keys Enter
th_wait_row 23 "                  New (0-255):"
th_text 99
stop "${unchanged[@]}"

# Weapon 1's AMMO becomes 77 and is applied; the next visit's unfinished change is not.
start "at the apply question, after an apply"
to_apply_question 77
th_text y
th_keys Enter
th_wait_row 1 "  MurvoEd 2.05"
cmp -s "$original/weapons.written" "$TH_DIR/murvo.exe" || th_fail "the apply did not write 77"
to_apply_question 5
th_text y
stop murvo.exe=weapons.written murvo.dat=murvo.dat murvoed.cfg=murvoed.cfg

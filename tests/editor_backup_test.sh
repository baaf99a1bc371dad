#!/usr/bin/env bash
# murvoed --backup: each game file is backed up before the run's first write to it (once,
# however often it is written), keeping its owner, mode and times; without the option the
# editor writes straight into the files, as ever; a backup that cannot be made stops the
# program before the file changes.
# Usage: editor_backup_test.sh MURVOED TOOL
set -u
source "$(dirname "$0")/tmux_harness.sh"
export LC_ALL=C.UTF-8
program=$(realpath "$1") tool=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-backup.XXXXXX")
trap 'th_cleanup; rm -rf "$work"' EXIT

fresh() {  # fresh DIR: the demo's files in DIR, with a mode and a time of their own
  "$tool" demo "$1" >/dev/null || th_fail "demo $1"
  chmod 604 "$1/murvo.exe" "$1/murvo.dat"
  touch -d '2001-02-03 04:05:06' "$1/murvo.exe" "$1/murvo.dat"
  cp -p "$1/murvo.exe" "$work/$(basename "$1").exe"
  cp -p "$1/murvo.dat" "$work/$(basename "$1").dat"
}
keeps() {  # keeps BACKUP ORIGINAL: the original's bytes, mode, owner and time
  [ -f "$1" ] || { th_fail "no backup $1: $(ls -A "$(dirname "$1")" | tr '\n' ' ')"; return; }
  cmp -s "$1" "$2" || th_fail "$1 is not the file as it was before the run"
  [ "$(stat -c '%a %U %G %Y' "$1")" = "$(stat -c '%a %U %G %Y' "$2")" ] ||
    th_fail "$1: $(stat -c '%a %U %G %Y' "$1"), was $(stat -c '%a %U %G %Y' "$2")"
}

TH_NAME="redirected runs"
fresh "$work/plain"
(cd "$work/plain" && printf '\r300\r' | "$program" >/dev/null) || th_fail "plain run failed"
[ "$(ls -A "$work/plain" | wc -l)" -eq 6 ] || th_fail "a backup without --backup: $(ls -A "$work/plain")"
fresh "$work/twice"
(cd "$work/twice" && printf '\r300\r\r400\r' | "$program" -b >/dev/null) || th_fail "-b run failed"
keeps "$work/twice/murvo.dat~" "$work/twice.dat"
[ ! -e "$work/twice/murvo.exe~" ] && [ "$(ls -A "$work/twice" | wc -l)" -eq 7 ] ||
  th_fail "one backup for one file written: $(ls -A "$work/twice")"
fresh "$work/environment"
(cd "$work/environment" && printf '\r300\r' |
  VERSION_CONTROL=numbered "$program" --backup >/dev/null) || th_fail "numbered run failed"
keeps "$work/environment/murvo.dat.~1~" "$work/environment.dat"
(cd "$work/environment" && printf '\r301\r' |
  SIMPLE_BACKUP_SUFFIX=.old "$program" --backup=simple >/dev/null) || th_fail "simple run failed"
[ "$(od -An -tu1 -j14 -N2 "$work/environment/murvo.dat.old" | tr -s ' ')" = " 44 1" ] ||
  th_fail "the second run's backup holds the first run's 300"
fresh "$work/refused"
mkdir "$work/refused/murvo.dat~"
(cd "$work/refused" && printf '\r300\r' | "$program" --backup=simple >"$work/refused.txt")
status=$?
[ "$status" = 1 ] || th_fail "a failed backup: status $status"
grep -q "in module CFGREAD  at address" "$work/refused.txt" || th_fail "no failure report: $(cat -A "$work/refused.txt")"
cmp -s "$work/refused/murvo.dat" "$work/refused.dat" || th_fail "a failed backup let the write go on"
[ -z "$(cd "$work/refused" && ls -A | grep '^\.')" ] || th_fail "a half backup was left behind"
th_pass

# In a terminal: two palette imports into murvo.exe in one run, one backup of it as it was.
TH_NAME="two palette imports, one backup"
fresh "$work/palettes"
th_start --dir "$work/palettes" -- "$program" --backup=numbered
th_wait_row 1 "  MurvoEd 2.05"
for palette in sunset.pal seabed.pal; do
  th_keys Down Down Enter
  th_wait_row 10 "  Filename:"
  th_text "$palette"
  th_keys Enter
  th_wait_row 11 "Palette changed"
  th_wait_row 10 ""
done
th_keys Escape
th_wait_exit 0
th_expect_tty_restored
keeps "$work/palettes/murvo.exe.~1~" "$work/palettes.exe"
[ ! -e "$work/palettes/murvo.exe.~2~" ] || th_fail "a second backup in the same run"
cmp -s "$work/palettes/murvo.exe" "$work/palettes.exe" && th_fail "the palettes were not written"
th_pass

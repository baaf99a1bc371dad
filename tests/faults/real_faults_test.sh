#!/usr/bin/env bash
# Real faults, made as root where the machine allows: a disk that is always full (/dev/full),
# a small tmpfs filled up (private mount namespace), a read-only bind mount (EROFS), and
# files that only a process with CAP_DAC_OVERRIDE may write (EACCES). Each action meets them
# through its own file operations; the report, the exit status and every file are checked.
# Usage: real_faults_test.sh SCRIPTED-PROGRAM REAL-PROGRAM
set -u
here=$(dirname "$0")
source "$here/fixtures.sh"
scripted=$(realpath "$1")
real=$(realpath "$2")
failures=0 made=0 skipped=()
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-real-faults.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fx_game_files "$work/original" 11

# Keys of each action (scripted, or "real" and the bytes of a redirected input).
blood=(real '\r300\r\033')
palette=(Down Down Enter =pal.pal Enter)
weapons=(Down Enter Enter Enter =77 Enter Esc Esc =y Enter)

# session NAME WRAPPER... -- KEYS...: runs one action in $work/NAME (a fresh copy of the game
# files unless it exists), with the run's output in $work/NAME.out and status in $status.
# WRAPPER is a command that takes the folder, then the command to run in it.
session() {
  local name=$1 wrapper=()
  shift
  while [ "$1" != -- ]; do wrapper+=("$1"); shift; done
  shift
  [ -d "$work/$name" ] || cp -r "$work/original" "$work/$name"
  if [ "$1" = real ]; then
    printf '%b' "$2" >"$work/$name.keys"
    set -- "$real"
  else
    : >"$work/$name.keys"
    set -- "$scripted" "$@"
  fi
  "${wrapper[@]}" "$work/$name" "$work/$name.keys" "$@" >"$work/$name.out" 2>&1
  status=$?
  made=$((made + 1))
}

plain() {  # plain DIR KEYS COMMAND...
  (cd "$1" && "${@:3}" <"$2")
}

# expect NAME STATUS TEXT FILE=HOW...: HOW is "same" (as the original), "empty", "missing",
# or a file of the expected bytes.
expect() {
  local name=$1 want=$2 text=$3 check file how
  shift 3
  [ "$status" = "$want" ] || fail "$name: exit status $status, expected $want"
  local report
  report=$(tr -d '\r' <"$work/$name.out" | grep -a -m1 ' in module CFGREAD  at address ')
  if [ -n "$text" ]; then
    [[ "$report" == "$text in module CFGREAD  at address "* ]] ||
      fail "$name: report '$report', expected '$text ...'"
  else
    [ -z "$report" ] || fail "$name: unexpected report '$report'"
  fi
  for check in "$@"; do
    file=${check%%=*} how=${check#*=}
    case $how in
      same) cmp -s "$work/original/$file" "$work/$name/$file" || fail "$name: $file changed" ;;
      empty) [ -f "$work/$name/$file" ] && [ ! -s "$work/$name/$file" ] ||
        fail "$name: $file is not an empty file" ;;
      missing) [ ! -e "$work/$name/$file" ] || fail "$name: $file was left behind" ;;
      *) cmp -s "$how" "$work/$name/$file" || fail "$name: $file does not hold the bytes written" ;;
    esac
  done
  local expected_names
  expected_names=$(ls "$work/original" | grep -v -x -F -f <(printf '%s\n' "$@" | sed -n 's/=missing$//p'))
  [ "$(ls "$work/$name")" = "$expected_names" ] || fail "$name: stray or missing files: $(ls "$work/$name")"
}

# The expected files after a clean run of each action.
python3 - "$work/original" "$work" <<'PY'
import sys
original, out = sys.argv[1], sys.argv[2]
dat = bytearray(open(f"{original}/murvo.dat", "rb").read())
dat[14:16] = (300).to_bytes(2, "little")
open(f"{out}/blood.dat", "wb").write(dat)
open(f"{out}/blood16.dat", "wb").write(bytes(14) + (300).to_bytes(2, "little"))
exe = bytearray(open(f"{original}/murvo.exe", "rb").read())
weapon = bytearray(exe)
weapon[1000] = 77
open(f"{out}/weapons.exe", "wb").write(weapon)
pal = open(f"{original}/pal.pal", "rb").read()
for k in range(256):
    for c in range(3):
        exe[132774 + 3 * k + c] = pal[24 + 4 * k + c] >> 2
open(f"{out}/palette.exe", "wb").write(exe)
PY

# ---- /dev/full: murvo.dat is a link to it ----
if [ -c /dev/full ]; then
  mkdir -p "$work/devfull" && cp "$work/original/"* "$work/devfull/"
  ln -sf /dev/full "$work/devfull/murvo.dat"
  session devfull plain -- "${blood[@]}"
  expect devfull 1 "Disk full"
  [ -L "$work/devfull/murvo.dat" ] && [ "$(readlink "$work/devfull/murvo.dat")" = /dev/full ] &&
    [ -c /dev/full ] || fail "devfull: the link or the device was replaced"
else
  skipped+=("/dev/full: there is no such device")
fi

# ---- a private mount namespace: a small tmpfs, and a read-only bind mount ----
# in_tmpfs DIR KEYS COMMAND...: DIR's files on a 1 MiB tmpfs filled to the last page.
in_tmpfs() {
  unshare -m --propagation private bash -c '
    dir=$1 keys=$2; shift 2
    mkdir -p "$dir.stage" && cp -a "$dir/." "$dir.stage/" &&
      mount -t tmpfs -o size=1m murvo-full "$dir" && cp -a "$dir.stage/." "$dir/" || exit 99
    dd if=/dev/zero of="$dir/filler" bs=4096 status=none 2>/dev/null
    (cd "$dir" && "$@" <"$keys"); status=$?
    rm -f "$dir/filler"
    mkdir -p "$dir.result" && cp -a "$dir/." "$dir.result/"
    umount "$dir" && rm -rf "$dir" "$dir.stage" && mv "$dir.result" "$dir"
    exit $status' murvo "$@"
}
in_read_only() {
  unshare -m --propagation private bash -c '
    dir=$1 keys=$2; shift 2
    mount --bind "$dir" "$dir" && mount -o remount,bind,ro "$dir" || exit 99
    cd "$dir" && exec "$@" <"$keys"' murvo "$@"
}
probe_dir=$work/probe
mkdir -p "$probe_dir"
if ! unshare -m --propagation private true 2>/dev/null; then
  skipped+=("tmpfs and read-only mounts: no private mount namespace here (needs root)")
elif ! unshare -m --propagation private sh -c "mount -t tmpfs -o size=64k t '$probe_dir'" 2>/dev/null; then
  skipped+=("tmpfs and read-only mounts: mount refused in a private namespace")
else
  # A full disk: the 2 bytes at positions 15-16 need a page that an empty murvo.dat lacks,
  # whether it was there empty or the action creates it.
  mkdir -p "$work/full_empty" && cp "$work/original/"* "$work/full_empty/"
  : >"$work/full_empty/murvo.dat"
  session full_empty in_tmpfs -- "${blood[@]}"
  expect full_empty 1 "Disk full" murvo.dat=empty murvo.exe=same
  mkdir -p "$work/full_missing" && cp "$work/original/"* "$work/full_missing/"
  rm "$work/full_missing/murvo.dat"
  session full_missing in_tmpfs -- "${blood[@]}"
  expect full_missing 1 "Disk full" murvo.dat=empty
  # Writing over bytes a file already has needs no room.
  session full_in_place in_tmpfs -- "${weapons[@]}"
  expect full_in_place 0 "" murvo.exe="$work/weapons.exe" murvoed.cfg=same

  # Read-only: each file opens for reading, and the first write is refused.
  session ro_blood in_read_only -- "${blood[@]}"
  expect ro_blood 1 "Permission denied" murvo.dat=same
  session ro_palette in_read_only -- "${palette[@]}"
  expect ro_palette 1 "Permission denied" murvo.exe=same pal.pal=same
  session ro_weapons in_read_only -- "${weapons[@]}"
  expect ro_weapons 1 "Permission denied" murvo.exe=same murvoed.cfg=same
  mkdir -p "$work/ro_missing" && cp "$work/original/"* "$work/ro_missing/"
  rm "$work/ro_missing/murvo.dat"
  session ro_missing in_read_only -- "${blood[@]}"
  expect ro_missing 1 "Permission denied" murvo.dat=missing
fi

# ---- no CAP_DAC_OVERRIDE: the file modes bind root too ----
without_dac() {  # without_dac DIR KEYS COMMAND...
  (cd "$1" && setpriv --bounding-set=-dac_override,-dac_read_search,-fowner "${@:3}" <"$2")
}
touch "$probe_dir/locked" && chmod 0444 "$probe_dir/locked"
if [ "$(id -u)" != 0 ]; then
  skipped+=("file modes: not root, so CAP_DAC_OVERRIDE cannot be the only thing in the way")
elif ! command -v setpriv >/dev/null ||
  setpriv --bounding-set=-dac_override,-dac_read_search,-fowner sh -c "echo x >'$probe_dir/locked'" 2>/dev/null; then
  skipped+=("file modes: setpriv cannot drop CAP_DAC_OVERRIDE here")
else
  mkdir -p "$work/locked_dat" && cp "$work/original/"* "$work/locked_dat/"
  chmod 0444 "$work/locked_dat/murvo.dat"
  session locked_dat without_dac -- "${blood[@]}"
  expect locked_dat 1 "Path/File access error" murvo.dat=same
  mkdir -p "$work/locked_exe" && cp "$work/original/"* "$work/locked_exe/"
  chmod 0444 "$work/locked_exe/murvo.exe"
  session locked_exe without_dac -- "${weapons[@]}"
  expect locked_exe 1 "Path/File access error" murvo.exe=same murvoed.cfg=same
  mkdir -p "$work/locked_exe_palette" && cp "$work/original/"* "$work/locked_exe_palette/"
  chmod 0444 "$work/locked_exe_palette/murvo.exe"
  session locked_exe_palette without_dac -- "${palette[@]}"
  expect locked_exe_palette 1 "Path/File access error" murvo.exe=same pal.pal=same
  # Only read, a read-only palette and field description file are no fault at all.
  mkdir -p "$work/locked_readers" && cp "$work/original/"* "$work/locked_readers/"
  chmod 0444 "$work/locked_readers/pal.pal" "$work/locked_readers/murvoed.cfg"
  session locked_readers without_dac -- "${palette[@]}"
  expect locked_readers 0 "" murvo.exe="$work/palette.exe" pal.pal=same
  # Neither readable nor writable: the load stops before anything is written.
  mkdir -p "$work/locked_cfg" && cp "$work/original/"* "$work/locked_cfg/"
  chmod 0000 "$work/locked_cfg/murvoed.cfg"
  session locked_cfg without_dac -- "${weapons[@]}"
  expect locked_cfg 1 "Path/File access error" murvo.exe=same murvoed.cfg=same
fi

for reason in "${skipped[@]}"; do echo "skipped: $reason"; done
[ "$failures" = 0 ] || { echo "FAIL: $failures checks failed" >&2; exit 1; }
[ "$made" -gt 0 ] || { echo "SKIP: this machine can make none of the faults"; exit 77; }
echo "PASS: real faults ($made sessions)"

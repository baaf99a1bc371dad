#!/usr/bin/env bash
# Every file operation of every action, failed in turn in the real system calls (strace
# injects the error into exactly the N-th call on the game files), and short writes (libfiu):
# the numbered report, exit status 1, each game file holding exactly the writes made before
# the failure, and nothing else in the folder.
# Usage: inject_test.sh SCRIPTED-PROGRAM REAL-PROGRAM
set -u
here=$(dirname "$0")
source "$here/fixtures.sh"
scripted=$(realpath "$1")
real=$(realpath "$2")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
failures=0

command -v strace >/dev/null || skip "strace is not installed (Debian package strace)"
strace -o /dev/null true 2>/dev/null || skip "strace cannot trace processes here (ptrace refused)"
# LeakSanitizer cannot run under ptrace; the other checks of a sanitizer build still do.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-inject.XXXXXX")
trap 'rm -rf "$work"' EXIT
fx_game_files "$work/original" 7
game_files=(murvo.dat murvo.exe murvoed.cfg pal.pal)
traced_paths=()
for f in "${game_files[@]}"; do traced_paths+=(-P "$f"); done
calls=openat,pread64,pwrite64,fsync,close

# errno, then the report text it must give, for each call; cycled through the calls failed.
declare -A errors=(
  [openat]="EMFILE:Path/File access error|EIO:Device I/O error"
  [pread64]="EIO:Device I/O error|ENOMEDIUM:Disk not ready|EMEDIUMTYPE:Disk-media error"
  [pwrite64]="ENOSPC:Disk full|EIO:Device I/O error|EDQUOT:Disk full|EFBIG:Disk full"
  [fsync]="EIO:Device I/O error|ENOSPC:Disk full"
  [close]="EIO:Device I/O error"
)

# run DIR LOG OUT [STRACE-OPTIONS...] -- PROGRAM-AND-KEYS...: status in $status
run() {
  local dir=$1 log=$2 out=$3 options=()
  shift 3
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  if [ "$1" = real ]; then
    (cd "$dir" && printf '%b' "$2" | strace -o "$log" -xx -s 1000000 -e trace=$calls \
      "${traced_paths[@]}" "${options[@]}" "$real" >"$out" 2>&1)
  else
    (cd "$dir" && strace -o "$log" -xx -s 1000000 -e trace=$calls "${traced_paths[@]}" \
      "${options[@]}" "$scripted" "$@" >"$out" 2>&1 </dev/null)
  fi
  status=$?
}

# The calls failed in turn: all of a short run of them, else the first three, the last two
# and three between.
chosen() {
  local count=$1 k
  if [ "$count" -le 8 ]; then seq 1 "$count"; return; fi
  { seq 1 3; for k in 1 2 3; do echo $((count * k / 4)); done; seq $((count - 1)) "$count"; } |
    sort -nu
}

# scenario NAME CHECK-CLEAN KEYS...: CHECK-CLEAN is a function given the clean run's folder.
scenario() {
  local name=$1 check_clean=$2
  shift 2
  local base=$work/$name
  mkdir -p "$base"
  cp -r "$work/original" "$base/clean"
  run "$base/clean" "$base/clean.log" "$base/clean.out" -- "$@"
  if [ "$status" != 0 ]; then
    fail "$name: the clean run ended with status $status"; cat "$base/clean.out" >&2; return
  fi
  python3 "$here/strace_image.py" "$base/clean.log" all 0 "$work/original" "$base/clean" \
    "${game_files[@]}" || fail "$name: the clean run's files are not its writes"
  "$check_clean" "$base/clean" || fail "$name: the clean run wrote the wrong bytes"

  local call count k index=0 entry errno text runs=0
  for call in ${calls//,/ }; do
    count=$(grep -c "^$call(" "$base/clean.log")
    IFS='|' read -r -a entries <<<"${errors[$call]}"
    for k in $(chosen "$count"); do
      entry=${entries[$((index++ % ${#entries[@]}))]}
      errno=${entry%%:*} text=${entry#*:}
      local dir=$base/$call.$k
      cp -r "$work/original" "$dir"
      run "$dir" "$dir.log" "$dir.out" -e "inject=$call:error=$errno:when=$k" -- "$@"
      runs=$((runs + 1))
      local what="$name, $call #$k of $count failing with $errno"
      grep -q "INJECTED" "$dir.log" || { fail "$what: the error was never injected"; continue; }
      [ "$status" = 1 ] || fail "$what: exit status $status, expected 1"
      local report
      report=$(tr -d '\r' <"$dir.out" | grep -a ' in module CFGREAD  at address ' | head -1)
      [[ "$report" =~ ^"$text in module CFGREAD  at address "[a-z_]+/[a-z_]+\.cpp:[0-9]+$ ]] ||
        fail "$what: report '$report', expected '$text ...'"
      python3 "$here/strace_image.py" "$base/clean.log" "$call" "$k" "$work/original" "$dir" \
        "${game_files[@]}" || fail "$what: the files do not hold exactly the writes before it"
      [ "$(fx_listing "$dir" | cut -d' ' -f1,2)" = "$(fx_listing "$work/original" | cut -d' ' -f1,2)" ] ||
        fail "$what: stray or missing files: $(fx_listing "$dir")"
    done
  done
  echo "$name: $runs faulty runs"
}

patched_copy() {  # patched_copy FILE POSITION PRINTF-FORMAT (1-based): to stdout
  python3 - "$@" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
pos, new = int(sys.argv[2]) - 1, sys.argv[3].encode("latin-1").decode("unicode_escape").encode("latin-1")
data[pos:pos + len(new)] = new
sys.stdout.buffer.write(data)
PY
}
blood_written() {  # 300 low byte first at positions 15 and 16, nothing else
  patched_copy "$work/original/murvo.dat" 15 '\x2c\x01' | cmp -s - "$1/murvo.dat"
}
weapon_written() {  # weapon 1's AMMO (1 byte at 1 + 1000) became 77
  patched_copy "$work/original/murvo.exe" 1001 '\x4d' | cmp -s - "$1/murvo.exe"
}
palette_written() {  # entry k's colours, 8-bit to 6-bit, at 132775 + 3k
  python3 - "$work/original" "$1" <<'PY'
import sys
original, result = sys.argv[1], sys.argv[2]
exe = bytearray(open(f"{original}/murvo.exe", "rb").read())
pal = open(f"{original}/pal.pal", "rb").read()
for k in range(256):
    for c in range(3):
        exe[132774 + 3 * k + c] = pal[24 + 4 * k + c] >> 2
sys.exit(0 if open(f"{result}/murvo.exe", "rb").read() == bytes(exe) else 1)
PY
}

scenario blood blood_written Enter =300 Enter
scenario blood_real blood_written real '\r300\r\033'
scenario palette palette_written Down Down Enter =pal.pal Enter
# Weapon 1's options, its first value (AMMO) to 77, back to the weapon list, apply: y.
scenario weapons weapon_written Down Enter Enter Enter =77 Enter Esc Esc =y Enter

# Short writes (libfiu cuts every pwrite): the program goes on with the rest, and the files
# end up as whole as after a clean run.
if ! command -v fiu-run >/dev/null; then
  fail "fiu-run is not installed (Debian package fiu-utils)"
elif fx_sanitized "$scripted"; then
  echo "short writes: skipped, libfiu's preloaded wrappers crash a program built with AddressSanitizer"
else
  for case in "blood blood_written Enter =300 Enter" \
    "weapons weapon_written Down Enter Enter Enter =77 Enter Esc Esc =y Enter"; do
    read -r -a words <<<"$case"
    dir=$work/short.${words[0]}
    cp -r "$work/original" "$dir"
    (cd "$dir" && fiu-run -x -c 'enable name=posix/io/rw/pwrite/reduce' "$scripted" \
      "${words[@]:2}" >"$dir.out" 2>&1 </dev/null)
    status=$?
    [ "$status" = 0 ] || fail "short writes, ${words[0]}: exit status $status"
    "${words[1]}" "$dir" || fail "short writes, ${words[0]}: the files are not whole"
  done
fi

[ "$failures" = 0 ] || { echo "FAIL: $failures checks failed" >&2; exit 1; }
echo "PASS: fault injection"

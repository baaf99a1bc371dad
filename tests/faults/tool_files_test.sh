#!/usr/bin/env bash
# murvoed-tool's outputs and game files against racing users, shared sticky directories,
# ACLs, other users' groups, file size limits and two tools at once. Each race is made at the
# worst moment every time (a preloaded library swaps the file between the tool's check and its
# open) or run many times over; parts that need root, or a second user, are skipped without.
# Usage: tool_files_test.sh TOOL SWAP_LIBRARY
set -u
tool=$(realpath "$1") swap=$(realpath "$2")
skipped=()
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../tool_checks.sh"
skip_part() { echo "SKIP: $*"; skipped+=("$*"); }
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-files.XXXXXX")
trap 'chmod -R u+w "$work" 2> /dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work" || exit 1
mkdir logs
out=$work/logs/out.txt err=$work/logs/err.txt

unchanged() {  # unchanged FILE TEXT NAME
  [ "$(cat "$1")" = "$2" ] || fail "$3: $1 was written into"
}
# swapped NAME FROM TO -- COMMAND...: the first open of NAME renames FROM over TO first
# (with MURVO_SWAP_FD=N: puts FROM, opened, on descriptor N instead).
swapped() {
  local name=$1 from=$2 to=$3
  shift 4
  MURVO_SWAP_NAME=$name MURVO_SWAP_FROM=$from MURVO_SWAP_TO=$to LD_PRELOAD=$swap "$@"
}
# A sheet that sets weapon W's damage to V and leaves the rest as it finds it (the export's
# record of what each weapon held says which cells were edited): weapons_sheet W V > FILE
weapons_sheet() {
  awk -F, -v w="$1" -v v="$2" 'BEGIN { OFS = "," } NR == w + 1 { $4 = v } { print }' sheet.csv
}
damage_of() {  # damage_of EXE W
  "$tool" weapons-export --exe "$1" | awk -F, -v w="$2" 'NR == w + 1 { print $4 }'
}

"$tool" demo game > /dev/null || { echo "FAIL: demo"; exit 1; }
cd game || exit 1
"$tool" weapons-export -o sheet.csv
cp murvo.exe ../original.exe
root=0
[ "$(id -u)" -eq 0 ] && root=1

# ---- a file swapped between the check and the open ----
# The preloaded library cannot come before a sanitizer's runtime.
if [ "${MURVO_SANITIZED:-0}" = 1 ] || [ "${MURVO_SANITIZED:-}" = ON ]; then
  skip_part "swaps between check and open (a sanitizer build takes no preloaded library)"
else
  echo precious > victim
  mkfifo out.fifo
  ln -s "$PWD/victim" planted
  expect 1 "FIFO swapped for a link" -- swapped out.fifo planted out.fifo -- \
    "$tool" palette-export --format vga -o out.fifo
  contains "$err" "changed between its check and its open; not written" "FIFO swapped for a link"
  unchanged victim precious "FIFO swapped for a link"
  rm -f out.fifo planted
  # A /proc name checked as one file and opened as another.
  : > shell_file
  ln -s /proc/self/fd/5 to_fd
  MURVO_SWAP_FD=5 expect 1 "descriptor swapped under /proc" -- swapped 5 victim - -- \
    "$tool" palette-export --format vga -o to_fd 5>> shell_file
  contains "$err" "changed between its check and its open; not written" \
    "descriptor swapped under /proc"
  unchanged victim precious "descriptor swapped under /proc"
  echo precious > victim
  rm -f shell_file to_fd
fi
ls -A | grep -q '^\.' && fail "a refused swap left files behind: $(ls -A)"

# ---- links in every part of the name, in a shared sticky directory ----
if [ "$root" -eq 1 ]; then
  mkdir -m 1777 "$work/shared" "$work/kept"
  echo precious > "$work/kept/out.pal"
  cp murvo.exe "$work/kept/murvo.exe"
  ln -s "$work/kept" "$work/shared/linkdir"
  chown -h nobody "$work/shared/linkdir"
  expect 1 "another user's link as a directory" -- \
    "$tool" palette-export -o "$work/shared/linkdir/out.pal"
  contains "$err" "not followed" "another user's link as a directory"
  unchanged "$work/kept/out.pal" precious "another user's link as a directory"
  expect 1 "another user's link as the game's directory" -- \
    "$tool" palette-import sunset.pal --exe "$work/shared/linkdir/murvo.exe"
  contains "$err" "not followed" "another user's link as the game's directory"
  cmp -s "$work/kept/murvo.exe" murvo.exe || fail "a game file behind a planted link was replaced"
  # The caller's own link there is followed, as the kernel would follow it.
  ln -s "$work/kept" "$work/shared/mine"
  expect 0 "own link as a directory" -- "$tool" palette-export -o "$work/shared/mine/out.pal"
  [ "$(head -c 4 "$work/kept/out.pal")" = RIFF ] || fail "the caller's own link was not followed"
  # blood follows murvo.dat as every output is followed.
  mkdir -m 1777 "$work/sticky_game"
  echo precious > "$work/root_file"
  ln -s "$work/root_file" "$work/sticky_game/murvo.dat"
  chown -h nobody "$work/sticky_game/murvo.dat"
  expect 1 "blood through another user's link" -- "$tool" -C "$work/sticky_game" blood 5
  contains "$err" "not followed" "blood through another user's link"
  unchanged "$work/root_file" precious "blood through another user's link"
else
  skip_part "links of another user in a sticky directory (needs root to own a link as another)"
fi

# ---- two imports into one executable at once ----
lost=0 failed=0
for try in $(seq 40); do
  cp ../original.exe race.exe
  weapons_sheet 1 $((100 + try)) > first.csv
  weapons_sheet 2 $((200 + try)) > second.csv
  "$tool" weapons-import first.csv --exe race.exe > /dev/null 2> logs_first.txt &
  first=$!
  "$tool" weapons-import second.csv --exe race.exe > /dev/null 2> logs_second.txt &
  second=$!
  wait "$first" || failed=$((failed + 1))
  wait "$second" || failed=$((failed + 1))
  [ "$(damage_of race.exe 1)" = $((100 + try)) ] || lost=$((lost + 1))
  [ "$(damage_of race.exe 2)" = $((200 + try)) ] || lost=$((lost + 1))
done
[ "$failed" -eq 0 ] || fail "$failed of 80 racing imports failed: $(cat logs_first.txt logs_second.txt)"
[ "$lost" -eq 0 ] || fail "$lost of 80 racing imports lost their change and reported success"
rm -f race.exe first.csv second.csv logs_first.txt logs_second.txt

# The editor's lock (a process's fcntl lock, held here by python as the editor holds it at the
# blood prompt) makes the tool wait, and say so, until the editor is done.
if command -v python3 > /dev/null; then
  coproc HOLDER { python3 -c 'import fcntl, sys
f = open(sys.argv[1], "r+b")
fcntl.lockf(f, fcntl.LOCK_EX)
print("locked", flush=True)
sys.stdin.read()' murvo.dat; }
  read -r held <&"${HOLDER[0]}"
  [ "$held" = locked ] || fail "the editor's lock could not be taken"
  mkfifo note.fifo
  "$tool" blood 7 > "$out" 2> note.fifo &
  blood=$!
  exec 8< note.fifo
  note=
  read -r -u 8 note
  [ "$note" = "murvoed-tool: murvo.dat: being changed by another program; waiting for it to finish" ] ||
    fail "blood did not wait for the editor's lock: '$note'"
  exec {HOLDER[1]}>&-  # the editor is done
  wait "$HOLDER_PID"
  wait "$blood" || fail "blood after the editor's lock: status $?"
  exec 8<&-
  [ "$("$tool" blood)" = 7 ] || fail "blood after the editor's lock did not write"
  rm note.fifo
else
  skip_part "the editor's lock (python3 missing)"
fi

# ---- what a replaced file keeps ----
if command -v setfacl > /dev/null && command -v setfattr > /dev/null &&
  cp murvo.exe acl.exe && setfacl -m u:nobody:rw,g::r acl.exe 2> /dev/null &&
  setfattr -n user.origin -v "patched by hand" acl.exe 2> /dev/null; then
  acl_before=$(getfacl -c acl.exe) mode_before=$(stat -c %a acl.exe)
  weapons_sheet 3 77 > acl.csv
  expect 0 "import into a file with an ACL" -- "$tool" weapons-import acl.csv --exe acl.exe
  [ "$(getfacl -c acl.exe)" = "$acl_before" ] ||
    fail "the ACL was not kept: $(getfacl -c acl.exe) (was $acl_before)"
  [ "$(stat -c %a acl.exe)" = "$mode_before" ] || fail "the mode changed: $(stat -c %a acl.exe)"
  [ "$(getfattr --only-values -n user.origin acl.exe 2> /dev/null)" = "patched by hand" ] ||
    fail "the user attribute was not kept"
  # One that cannot be kept (the disk's quota, made to fail) refuses the replace.
  if strace -o /dev/null true 2> /dev/null; then
    cp acl.exe acl_before.exe
    weapons_sheet 7 78 > acl.csv
    # (LeakSanitizer cannot run under ptrace.)
    expect 1 "an attribute that cannot be kept" -- \
      env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -o /dev/null \
      -e trace=fsetxattr -e inject=fsetxattr:error=EDQUOT "$tool" weapons-import acl.csv --exe acl.exe
    contains "$err" "acl.exe: cannot keep its extended attribute" "an attribute that cannot be kept"
    cmp -s acl.exe acl_before.exe || fail "a replace that could not keep an attribute was made"
    ls -A | grep -q '^\.' && fail "a refused replace left its temporary file: $(ls -A)"
    rm acl_before.exe
  fi
  # A plain output keeps them too, and a file without an ACL gets none from its directory.
  cp sunset.pal saved.pal && setfacl -m u:nobody:rw,g::r saved.pal
  "$tool" palette-export -o saved.pal 2> "$err" || fail "palette-export over a file with an ACL"
  getfacl -c saved.pal | grep -q '^user:nobody:rw-' || fail "palette-export lost the ACL"
  mkdir inherit && setfacl -d -m u:nobody:rwx inherit && cp murvo.exe inherit/murvo.exe &&
    setfacl -b inherit/murvo.exe
  "$tool" palette-import seabed.pal --exe inherit/murvo.exe > /dev/null 2>&1 ||
    fail "palette-import in a directory with a default ACL"
  getfacl -c inherit/murvo.exe | grep -q nobody && fail "a file without an ACL was given one"
  rm -rf acl.exe acl.csv saved.pal inherit
else
  skip_part "ACLs and user attributes (setfacl/setfattr missing, or none on this file system)"
fi

# ---- as another user: the group kept, a read-only game refused ----
peer=murvo-peer
if [ "$root" -eq 1 ] && ! id "$peer" > /dev/null 2>&1; then
  useradd --no-create-home --shell /usr/sbin/nologin --groups games "$peer" 2> /dev/null
fi
if [ "$root" -eq 1 ] && id -nG "$peer" 2> /dev/null | grep -qw games; then
  as_peer() { setpriv --reuid="$peer" --regid="$(id -g "$peer")" --init-groups -- "$@"; }
  mkdir "$work/peer" && chown "$peer" "$work/peer"
  cp murvo.exe murvoed.cfg sheet.csv sunset.pal "$work/peer/"
  weapons_sheet 4 55 > "$work/peer/group.csv"
  chown root:games "$work/peer/murvo.exe" && chmod 664 "$work/peer/murvo.exe"
  expect 0 "import as a member of the file's group" -- \
    as_peer "$tool" -C "$work/peer" weapons-import group.csv
  [ "$(stat -c %G "$work/peer/murvo.exe")" = games ] ||
    fail "the group was not kept: $(stat -c %U:%G "$work/peer/murvo.exe")"
  unprivileged() { as_peer "$@"; }
else
  skip_part "another user's group (needs root and useradd)"
fi
[ "$root" -eq 0 ] && unprivileged() { "$@"; }

# ---- a game file that the editor could not change is not changed either ----
if [ "$(type -t unprivileged)" = function ]; then
  mkdir "$work/read_only"
  cp murvo.exe murvo.dat sunset.pal "$work/read_only/"
  [ "$root" -eq 1 ] && chown -R "$peer" "$work/read_only"
  chmod 444 "$work/read_only/murvo.exe" "$work/read_only/murvo.dat"
  for command in "palette-import sunset.pal" "blood 9"; do
    # shellcheck disable=SC2086 # the command's words
    expect 1 "$command into a read-only file" -- unprivileged "$tool" -C "$work/read_only" $command
    contains "$err" ": cannot write: Permission denied" "$command into a read-only file"
  done
  cmp -s "$work/read_only/murvo.exe" murvo.exe || fail "a read-only executable was replaced"
  cmp -s "$work/read_only/murvo.dat" murvo.dat || fail "a read-only murvo.dat was written"
fi

# ---- a replace that fails lists no changes as made ----
if [ "$(type -t unprivileged)" = function ]; then
  mkdir "$work/fixed"
  cp murvo.exe murvoed.cfg "$work/fixed/"
  weapons_sheet 6 33 > "$work/fixed/fixed.csv"
  [ "$root" -eq 1 ] && chown "$peer" "$work/fixed/murvo.exe"
  chmod 555 "$work/fixed"  # the game writable, its directory not: no temporary file
  expect 1 "an import that cannot replace" -- \
    unprivileged "$tool" -C "$work/fixed" weapons-import fixed.csv
  contains "$err" "cannot create a temporary file beside it" "an import that cannot replace"
  grep -q -- '->' "$out" && fail "a failed import listed its changes as made: $(cat "$out")"
  chmod 755 "$work/fixed"
fi

# ---- a file size limit ----
weapons_sheet 5 66 > limit.csv
(ulimit -f 100 && exec "$tool" weapons-import limit.csv) > "$out" 2> "$err"
status=$?
[ "$status" -eq 1 ] || fail "past ulimit -f: status $status, wanted 1"
contains "$err" "murvo.exe: cannot write: File too large" "past ulimit -f"
grep -q -- '->' "$out" && fail "a failed import listed its changes as made: $(cat "$out")"
cmp -s murvo.exe ../original.exe || fail "past ulimit -f the game changed"
ls -A | grep -q '^\.' && fail "past ulimit -f the temporary file was left: $(ls -A)"
rm limit.csv

# ---- the longest names ----
for length in 248 251 255; do
  long=$(head -c "$length" /dev/zero | tr '\0' p)
  expect 0 "an output name of $length bytes" -- "$tool" palette-export --format vga -o "$long"
  [ -s "$long" ] || fail "an output name of $length bytes was not written"
  rm -f "$long"
done
# Cut short between whole characters: 127 two-byte letters and one more byte.
long="$(printf 'é%.0s' $(seq 127))x"
expect 0 "a UTF-8 name of 255 bytes" -- "$tool" palette-export --format vga -o "$long"
[ -s "$long" ] || fail "a UTF-8 name of 255 bytes was not written"
rm -f "$long"
ls -A | grep -q '^\.' && fail "long names left temporary files: $(ls -A)"

for part in "${skipped[@]}"; do echo "skipped: $part"; done
[ "$failures" -eq 0 ] && echo "all file checks passed"
exit $((failures > 0))

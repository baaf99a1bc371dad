#!/usr/bin/env bash
# The Linux build and the Windows build (under wine, whose console draws in a tmux pane as a
# terminal would) driven side by side with the same keys: at every step both panes must show
# the same screen with the cursor in the same place, and at the end both game directories
# must hold the same bytes and both programs end with the same status.
# Usage: side_by_side.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR [SCRIPT...]
# Scripts: arguments, blood, weapons, failure, break, redirected, resize, tool, windows_only
# (all when none is named; tool only where murvoed-tool.exe was built).
set -u
linux_build=$(realpath "$1")
windows_build=$(realpath "$2")
shift 2
scripts=("$@")
[ ${#scripts[@]} -eq 0 ] && scripts=(arguments blood weapons failure break redirected resize tool windows_only)
STEP_TIMEOUT=${STEP_TIMEOUT:-40}  # seconds: wine starts slowly on a busy machine

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$windows_build/wineprefix}
work=$(mktemp -d)
sockets=()
cleanup() {
  for socket in "${sockets[@]}"; do tmux -S "$socket" kill-server >/dev/null 2>&1; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for side in linux windows; do
    [ -e "$work/$side.sock" ] || continue
    echo "---- $side pane (cursor $(cursor "$side")) ----" >&2
    capture "$side" >&2
  done
  exit 1
}

pane() { local side=$1; shift; LC_ALL=C.UTF-8 tmux -u -S "$work/$side.sock" "$@"; }
capture() { pane "$1" capture-pane -p -t s | sed 's/ *$//'; }
# Where a hidden cursor stands is nobody's business: only a shown one is compared.
cursor() {
  pane "$1" display-message -p -t s '#{?cursor_flag,#{cursor_y}#,#{cursor_x},hidden}'
}
state() { printf '%s\n[cursor %s]\n' "$(capture "$1")" "$(cursor "$1")"; }

# start SIDE DIR COMMAND: the program in a pane of its own, 80x25, its status kept in DIR.
start() {
  local side=$1 dir=$2 command=$3
  sockets+=("$work/$side.sock")
  pane "$side" -f /dev/null new-session -d -s s -x 80 -y 25 \
    "cd '$dir' && $command; echo \$? > '$work/$side.status'; sleep 600"
  pane "$side" set-option -g status off
}

# settle PATTERN: waits until both panes show the same screen, cursor included, twice in a
# row, and the Linux one matches PATTERN (an extended regular expression) when one is given.
settle() {
  local pattern=$1 deadline=$((SECONDS + STEP_TIMEOUT)) previous=""
  while [ $SECONDS -lt $deadline ]; do
    local left right
    left=$(state linux)
    right=$(state windows)
    if [ "$left" = "$right" ] && { [ -z "$pattern" ] || grep -Eq -- "$pattern" <<<"$left"; }; then
      [ "$left" = "$previous" ] && return 0
      previous=$left
    else
      previous=""
    fi
    sleep 0.3
  done
  diff <(state linux) <(state windows) >&2
  fail "step '${step:-}' did not reach the same screen (${pattern:-any})"
}

# keys KEY...: tmux key names to both, one at a time so that neither gets them merged.
# wine's console reads Home and End from a terminal only in xterm's short form, not in the
# form tmux sends, so those two go to it as xterm's bytes.
keys() {
  for key in "$@"; do
    pane linux send-keys -t s "$key"
    case "$key" in
      Home) pane windows send-keys -t s -l $'\e[H' ;;
      End) pane windows send-keys -t s -l $'\e[F' ;;
      *) pane windows send-keys -t s "$key" ;;
    esac
  done
}
text() {
  pane linux send-keys -t s -l "$1"
  pane windows send-keys -t s -l "$1"
}

wait_statuses() {
  local deadline=$((SECONDS + STEP_TIMEOUT))
  while [ $SECONDS -lt $deadline ]; do
    [ -s "$work/linux.status" ] && [ -s "$work/windows.status" ] && break
    sleep 0.3
  done
  [ -s "$work/linux.status" ] && [ -s "$work/windows.status" ] || fail "a program did not end"
  local linux_status windows_status
  linux_status=$(cat "$work/linux.status")
  windows_status=$(cat "$work/windows.status")
  [ "$linux_status" = "$windows_status" ] ||
    fail "exit statuses differ: Linux $linux_status, Windows $windows_status"
  [ "$linux_status" = "$1" ] || fail "exit status $linux_status, expected $1"
}

same_files() {
  [ -d "$work/linux" ] || return 0  # the arguments' script has no game files
  diff -r "$work/linux" "$work/windows" >/dev/null || {
    diff -r "$work/linux" "$work/windows" >&2
    fail "the game files differ after '$script'"
  }
}

# begin [ARGS...]: fresh, equal game directories and both programs started in them.
begin() {
  for side in linux windows; do
    tmux -S "$work/$side.sock" kill-server >/dev/null 2>&1
    rm -rf "${work:?}/$side" "$work/$side.status"
    "$linux_build/murvoed-tool" demo "$work/$side" >/dev/null || fail "no demo files"
  done
  start linux "$work/linux" "TERM=tmux-256color '$linux_build/murvoed' $*"
  start windows "$work/windows" "wine '$windows_build/murvoed.exe' $*"
}

# The README's session: the blood amount with the line editor's keys, then a palette.
run_blood() {
  begin
  step=menu settle "MurvoEd 2.05"
  step=prompt keys Enter
  settle "Amount of blood \(0 - 32767\):"
  step=typed text "12x5"
  keys Left BSpace Home IC
  text "3"
  settle "32767\): 3125"
  step=changed keys Enter
  settle "Amount of blood changed"
  step=menu-again settle "Programmed by"
  step=palette keys Down Down Enter
  settle "Change palettte|palette"
  step=palette-name text "sunset.pal"
  keys Enter
  settle "Palette changed"
  step=menu-after-palette settle "Programmed by"
  step=quit keys Escape
  wait_statuses 0
}

run_weapons() {
  begin
  step=menu settle "MurvoEd 2.05"
  step=list keys Down Enter
  settle "WEAPONS:"
  step=wrap keys Up
  settle ""
  step=options keys Down Down Enter
  settle "OPTIONS:"
  step=prompt keys Enter
  settle "New \("
  step=value text "77"
  keys Enter
  settle ""
  step=next keys Down Enter
  settle "New \("
  step=value2 text "9"
  keys Enter
  settle ""
  step=back keys Escape
  settle "WEAPONS:"
  step=apply keys Escape
  settle "Do you want to apply"
  step=yes text "y"
  keys Enter
  settle "MurvoEd 2.05"
  step=quit keys Escape
  wait_statuses 0
}

# A failure report: the field description file made unreadable as a directory of that name.
run_failure() {
  begin
  step=menu settle "MurvoEd 2.05"
  for side in linux windows; do
    rm -f "$work/$side/murvoed.cfg"
    mkdir "$work/$side/murvoed.cfg"
  done
  step=weapons keys Down Enter
  settle "Hit any key to return to system"
  step=end keys Enter
  wait_statuses 1
}

run_break() {
  begin
  step=menu settle "MurvoEd 2.05"
  step=prompt keys Enter
  settle "Amount of blood"
  step=typed text "77"
  settle "32767\): 77"
  step=break keys C-c
  settle "Hit any key to return to system"
  step=end keys Enter
  wait_statuses 130
}

# Keys from a redirected input: no key wait after the end, the screen as the console's.
run_redirected() {
  printf '\r300\r\033' >"$work/keys"
  begin "<'$work/keys'"
  step=ended wait_statuses 0
  same_files
}

# The same words and statuses for arguments the program refuses, and for its help.
run_arguments() {
  local arguments
  for arguments in --bogus --help=3 --suffix -x --backup=x "--backup=t extra" --help --version; do
    # shellcheck disable=SC2086
    (cd "$work" && "$linux_build/murvoed" $arguments >linux.out 2>linux.err; echo $? >>linux.out)
    # shellcheck disable=SC2086
    (cd "$work" && wine "$windows_build/murvoed.exe" $arguments >windows.out 2>windows.err
     echo $? >>windows.out)
    for stream in out err; do
      diff "$work/linux.$stream" "$work/windows.$stream" >&2 ||
        fail "murvoed $arguments: the standard $stream differs"
    done
  done
}

# A larger window, then the first size again: the screen stays at the top left.
run_resize() {
  begin
  step=menu settle "MurvoEd 2.05"
  step=larger
  for side in linux windows; do pane "$side" resize-window -t s -x 100 -y 30; done
  settle "MurvoEd 2.05"
  step=moved keys Down
  settle "» Edit weapons"
  step=back
  for side in linux windows; do pane "$side" resize-window -t s -x 80 -y 25; done
  settle "» Edit weapons"
  step=quit keys Escape
  wait_statuses 0
}

# Windows alone: a file that another program holds without sharing (DOSBox may) is refused
# clearly by both programs and left as it was; NUL takes an output and stays a device.
run_windows_only() {
  [ -e "$windows_build/murvo_hold_file.exe" ] || return 0
  mkdir -p "$work/held"
  "$linux_build/murvoed-tool" demo "$work/held/game" >/dev/null
  cp "$work/held/game/murvo.dat" "$work/held/murvo.dat.before"
  cd "$work/held/game" || fail "no directory"
  wine "$windows_build/murvo_hold_file.exe" murvo.dat 20 >../held.txt &
  local holder=$! deadline=$((SECONDS + STEP_TIMEOUT))
  until grep -q held ../held.txt 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "murvo.dat could not be held"
    sleep 0.2
  done
  wine "$windows_build/murvoed-tool.exe" blood 12 >../out 2>../err
  local status=$?
  [ $status -eq 1 ] || fail "murvoed-tool blood on a held file: status $status"
  grep -qx "murvoed-tool: murvo.dat: cannot open: in use by another program" ../err ||
    fail "murvoed-tool blood on a held file: $(cat ../err)"
  printf '\r12\r\033' | wine "$windows_build/murvoed.exe" >../out 2>../err
  status=$?
  [ $status -eq 1 ] || fail "murvoed on a held file: status $status"
  grep -aq "Permission denied in module" ../out || fail "murvoed on a held file: no refusal"
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  cmp -s murvo.dat ../murvo.dat.before || fail "the held murvo.dat was changed"
  wine "$windows_build/murvoed-tool.exe" palette-export --format=jasc -o NUL >../out 2>../err ||
    fail "palette-export -o NUL: $(cat ../err)"
  [ -s ../out ] && fail "palette-export -o NUL wrote to the standard output"
  [ -e NUL ] && fail "palette-export -o NUL made a file of that name"
  cd "$work" || fail "no directory"
}

# murvoed-tool's commands on the same demo files: the same output, errors, statuses and bytes.
run_tool() {
  [ -e "$windows_build/murvoed-tool.exe" ] || return 0
  local command
  mkdir -p "$work/linux" "$work/windows"
  "$linux_build/murvoed-tool" demo "$work/linux/game" >/dev/null
  (cd "$work/windows" && wine "$windows_build/murvoed-tool.exe" demo game >/dev/null)
  diff -r "$work/linux/game" "$work/windows/game" >&2 || fail "demo wrote other files"
  while read -r command; do
    # shellcheck disable=SC2086
    (cd "$work/linux/game" && "$linux_build/murvoed-tool" $command >../out 2>../err
     echo $? >>../out)
    # shellcheck disable=SC2086
    (cd "$work/windows/game" && wine "$windows_build/murvoed-tool.exe" $command >../out 2>../err
     echo $? >>../out)
    for stream in out err; do
      diff "$work/linux/$stream" "$work/windows/$stream" >&2 ||
        fail "murvoed-tool $command: the standard $stream differs"
    done
    diff -r "$work/linux/game" "$work/windows/game" >&2 ||
      fail "murvoed-tool $command: the files differ"
  done <<'COMMANDS'
blood
blood 300
blood 40000
blood -b 301
cfg-check
cfg-decode murvoed.cfg -o fields.csv
cfg-encode fields.csv -o again.cfg
weapons-export -o weapons.csv
weapons-import weapons.csv
weapons-diff murvo.exe murvo.exe
palette-export -o palette.png
palette-convert palette.png -o palette.gpl
palette-import sunset.pal
palette-import missing.pal
palette-export -o murvo.exe
--bogus
weapons-export --exe=murvo.exe --cfg=murvoed.cfg -o -
COMMANDS
}

for script in "${scripts[@]}"; do
  "run_$script"
  same_files
  echo "same screens and files: $script"
done
echo "PASS: side by side"

#!/usr/bin/env bash
# The screen is exact in terminals that nobody here wrote, whatever an earlier program left
# set and whatever the description's quirks: tmux under the TERM given, GNU screen inside it
# (EMULATOR screen) and pyte (EMULATOR pyte, which fills a scrolled-in line with its own
# background as kitty does). Every cell of the menu and of a scrolled weapon list is light
# grey on black with nothing else set, the bottom-right one included; the text is not moved
# by a scroll region, insert mode or the line drawing set left on; the insert-mode cursor is
# visible after the small-window notice.
# Usage: emulators_test.sh MURVOED EMULATOR TERM
set -u
here=$(dirname "$0")
source "$here/tmux_harness.sh"
source "$here/faults/fixtures.sh"
program=$(realpath "$1") emulator=$2 term=$3
export LC_ALL=C.UTF-8
TH_NAME="$emulator, TERM=$term"
# What a shell's earlier program left set: reverse, bold and underline, and whatever of a
# scroll region, insert mode and the line drawing set in G0 the description can take back
# (TERM=ansi has neither csr nor rmir, and its rmacs does not name G0's set).
left_behind='\033[7m\033[1m\033[4m'
tput -T "$term" csr 0 1 >/dev/null && left_behind+='\033[5;10r'
tput -T "$term" rmir >/dev/null && left_behind+='\033[4h'
[[ "$(tput -T "$term" enacs)$(tput -T "$term" rmacs)" = *'(B'* ]] && left_behind+='\033(0'
scratch=$(mktemp -d "${TMPDIR:-/tmp}/murvo-emulators.XXXXXX")
trap 'th_cleanup; rm -rf "$scratch"' EXIT
chmod 700 "$scratch"

# begin [th_start options]: the program, after a shell that left state behind, in the
# emulator; the menu on the screen.
begin() {
  local inner=(/bin/sh -c "printf '$left_behind'; exec \"\$0\"" "$program")
  case "$emulator" in
    tmux) th_start --term "$term" "$@" -- "${inner[@]}" ;;
    screen)
      command -v screen >/dev/null || th_fail "GNU screen is not installed (tools/prereqs.sh)"
      printf 'startup_message off\ndefutf8 on\nterm %s\n' "$term" >"$scratch/screenrc"
      th_start --term tmux-256color --env LANG=C.UTF-8 --env "SCREENDIR=$scratch/sockets" "$@" -- \
        "$(command -v screen)" -c "$scratch/screenrc" "${inner[@]}" ;;
    pyte)
      /usr/bin/python3 -c 'import pyte' 2>/dev/null ||
        th_fail "pyte is not installed (Debian package python3-pyte, tools/prereqs.sh)"
      th_start --term "$term" "$@" -- /usr/bin/python3 "$(realpath "$here/pyte_host.py")" \
        "$scratch/cells" "${inner[@]}" ;;
  esac
  fx_game_files "$TH_DIR" 23
  th_wait_row 1 "  MurvoEd 2.05"
  th_wait_row 3 "» Change amount of blood"
  th_wait_row 4 "  Edit weapons"
  th_wait_row 22 "Programmed by the MurvoEd team"
}

# The cells that are not light grey on black with nothing else set, as "row,column", from
# the emulator itself (pyte's record, tmux's own copy of its pane). tmux's copy leaves out
# cells that were only erased: they are counted only where nothing erases in colour, so
# that every cell is written (TERM=ansi's bottom-right one included).
odd_cells() {
  local complete=0
  [ "$emulator" = tmux ] && ! tput -T "$term" bce && complete=1
  if [ "$emulator" = pyte ]; then
    awk '{ for (i = 1; i <= length($0); ++i) if (substr($0, i, 1) != ".") print NR "," i }' \
      "$scratch/cells"
    return
  fi
  th_tmux capture-pane -p -e -N -t th | python3 -c '
import re, sys
# tmux sends an attribute when it changes, from one line into the next.
attrs = set()
for y, line in enumerate(sys.stdin.read().split("\n")[:25], 1):
    x = 0
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if part.startswith("\x1b["):
            codes = [int(c) if c else 0 for c in part[2:-1].split(";")]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0:
                    attrs = set()
                elif c in (38, 48):
                    attrs = {a for a in attrs if a[0] != c}
                    n = 3 if codes[i + 1] == 5 else 5
                    attrs.add((c, tuple(codes[i + 1:i + n])))
                    i += n - 1
                elif 30 <= c <= 39 or 90 <= c <= 97:
                    attrs = {a for a in attrs if a[0] != 38}
                    if c != 39: attrs.add((38, c))
                elif 40 <= c <= 49 or 100 <= c <= 107:
                    attrs = {a for a in attrs if a[0] != 48}
                    if c != 49: attrs.add((48, c))
                else:
                    attrs.add((c,))
                i += 1
            continue
        for glyph in part:
            x += 1
            # An erased cell keeps the default foreground, which a blank does not show.
            wanted = {(48, 40)} if glyph == " " else {(38, 37), (48, 40)}
            shown = attrs - {(38, 37)} if glyph == " " else attrs
            if shown != wanted:
                print(f"{y},{x}")
    if sys.argv[1] == "1":
        for x in range(x + 1, 81):
            print(f"{y},{x}")
' "$complete"
}

th_expect_screen_colours() {
  local deadline=$((SECONDS + TH_TIMEOUT)) odd
  while :; do
    odd=$(odd_cells)
    [ -z "$odd" ] && return 0
    [ $SECONDS -lt $deadline ] || th_fail "$1: $(wc -l <<<"$odd") cells not light grey on black: $(head -5 <<<"$odd" | tr '\n' ' ')"
    sleep 0.1
  done
}

th_expect_cursor_shown() {
  local deadline=$((SECONDS + TH_TIMEOUT))
  until [ "$(th_tmux display -p -t th '#{cursor_flag}')" = 1 ]; do
    [ $SECONDS -lt $deadline ] || th_fail "$1: the cursor is hidden"
    sleep 0.05
  done
}

begin
th_expect_screen_colours "the first frame"
th_keys Down  # a partial frame, with the insert mode and line drawing left on
th_wait_row 3 "  Change amount of blood"
th_wait_row 4 "» Edit weapons"
th_wait_row 5 "  Change palettte"
th_expect_screen_colours "after Down"
# The weapon list scrolled both ways: the rows that come in are painted too.
th_keys Enter
th_wait_row 3 "» GUN01"
th_keys Up
th_wait_row 3 "» GUN40"
th_keys Down Down
th_wait_row 3 "» GUN02"
th_expect_screen_colours "the scrolled weapon list"
th_keys Escape
th_wait_row 23 "Do you want to apply these changes to Murvo? (y/n)"
th_text n
th_keys Enter
th_wait_row 3 "» Change amount of blood"
if [ "$emulator" != pyte ]; then
  # The insert-mode cursor, hidden by the small-window notice, comes back.
  th_keys Enter
  th_wait_row 10 "  Amount of blood (0 - 32767):"
  th_keys IC
  th_expect_cursor_shown "insert mode"
  th_resize 70 20
  th_wait_row 1 "MurvoEd needs a window of at least 80x25"
  th_resize 80 25
  th_wait_row 10 "  Amount of blood (0 - 32767):"
  th_expect_cursor_shown "insert mode after the notice"
  th_expect_cursor 10 32
  th_expect_screen_colours "after the notice"
  th_keys C-c
  th_wait_row 11 "Hit any key to return to system"
  th_expect_running 0.5  # keys typed in the stop's first moments are discarded
  th_keys x
  if [ "$emulator" = tmux ]; then
    th_wait_exit 130
    th_expect_tty_restored
    th_expect_keypad_restored
    th_expect_normal_screen "after the end"
  fi
fi
th_pass

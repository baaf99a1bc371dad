#!/usr/bin/env bash
# A stop asked for from outside (SIGTSTP: kill -TSTP, or a job-control shell's own Ctrl-Z where
# the terminal makes signals). Run from an interactive shell, the program gives the terminal
# back before it stops (the shell's modes, the keypad's normal mode, the cursor shown, the
# normal screen), and after `fg` it is the program's again: its modes, the whole screen drawn,
# keys acting. Where nobody could continue it (its process group has no shell of its own, as
# under the harness's wrapper), the system ignores the stop: the screen stays as it was and
# keys act.
# Usage: stop_test.sh MENU_PROGRAM [TERM]
set -u
source "$(dirname "$0")/tmux_harness.sh"
term=${2:-tmux-256color}
TH_NAME="stopped and continued ($term)"
export LC_ALL=C.UTF-8
program=$(realpath "$1")

flag() { th_tmux display -p -t th "#{$1}"; }

# Under the wrapper, where the stop is ignored.
th_start --term "$term" -- "$program"
th_wait_row 3 "» Change amount of blood"
th_keys Down
th_wait_row 4 "» Edit weapons"
th_signal TSTP
sleep 0.3
th_wait_row 1 "  MurvoEd 2.05"
th_wait_row 4 "» Edit weapons"
th_wait_row 22 "Programmed by the MurvoEd team"
th_keys Down
th_wait_row 5 "» Change palettte"
# Only now: the key's frame comes after the stop was taken, so its handing over is done.
th_expect_program_terminal "after an ignored stop" "$term"
th_keys Escape
th_wait_exit 0
th_expect_tty_restored
th_cleanup

# From an interactive shell with job control.
TH_DIR=$(mktemp -d "${TMPDIR:-/tmp}/murvo-tmux.XXXXXX")
TH_SOCKET=$TH_DIR/socket
th_tmux -f /dev/null new-session -d -s th -x 80 -y 25 \
  "env -i PATH=$(printf '%q' "$PATH") HOME=$(printf '%q' "$TH_DIR") TERM=$(printf '%q' "$term") \
   LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i" || th_fail "tmux could not start"
th_wait_screen_has '$'
th_text "cd $(printf '%q' "$TH_DIR") && stty -g > tty.before && $(printf '%q' "$program")"
th_keys Enter
th_wait_row 3 "» Change amount of blood"
th_keys Down
th_wait_row 4 "» Edit weapons"
shell=$(flag pane_pid)
pid=$(pgrep -P "$shell") || th_fail "no program under the shell"
kill -TSTP "$pid"
th_wait_screen_has "Stopped"
th_expect_shell_colours "Stopped" "stopped"
[ "$(flag cursor_flag)" = 1 ] || th_fail "stopped: the cursor is hidden"
[ "$(flag keypad_cursor_flag)" = 0 ] || th_fail "stopped: the cursor keys are in keypad mode"
th_expect_normal_screen "stopped"
# Written aside and moved, so that the file is never seen half written.
th_text "stty -g > tty.tmp && mv tty.tmp tty.during"
th_keys Enter
th_wait_for_file "$TH_DIR/tty.during" "the shell's stty"
cmp -s "$TH_DIR/tty.before" "$TH_DIR/tty.during" ||
  th_fail "stopped: not the shell's modes: $(cat "$TH_DIR/tty.before") -> $(cat "$TH_DIR/tty.during")"
th_text "fg"
th_keys Enter
# The shell's lines covered the menu's last row: only the whole screen drawn again shows it.
th_wait_row 6 "  Exit"
th_wait_row 1 "  MurvoEd 2.05"
th_wait_row 4 "» Edit weapons"
th_wait_row 22 "Programmed by the MurvoEd team"
th_expect_program_terminal "continued" "$term"
th_keys Down
th_wait_row 5 "» Change palettte"
th_keys Escape
th_wait_screen_has '$'
# fg's status is the job's.
th_text 'echo "status $?"; stty -g > tty.tmp && mv tty.tmp tty.after'
th_keys Enter
th_wait_screen_has "status 0"
th_wait_for_file "$TH_DIR/tty.after" "the shell's stty"
cmp -s "$TH_DIR/tty.before" "$TH_DIR/tty.after" || th_fail "at the end: not the shell's modes"
th_pass

#!/usr/bin/env bash
# A stop the program cannot see (SIGSTOP), during which someone else sets the terminal's modes
# and draws on it (as a shell does before it shows its prompt): after SIGCONT the program's
# modes are back, keys act at once without being echoed, and the whole screen is drawn again.
# Usage: continue_test.sh PROGRAM [TERM]
set -u
source "$(dirname "$0")/tmux_harness.sh"
TH_NAME="continued after a stop (${2:-tmux-256color})"
export LC_ALL=C.UTF-8

th_start --term "${2:-tmux-256color}" -- "$1"
th_wait_row 3 "» Change amount of blood"
th_keys Down
th_wait_row 4 "» Edit weapons"

th_signal STOP
tty=$(th_pane_tty)
# What a shell does: its own modes, the keypad back in its normal mode, the cursor shown, the
# screen cleared.
stty -F "$tty" sane
printf '\033[?1l\033>\033[?25h\033[H\033[2Jshell was here' >"$tty"
th_wait_row 1 "shell was here"
th_signal CONT

th_wait_row 1 "  MurvoEd 2.05"
th_wait_row 4 "» Edit weapons"
th_wait_row 22 "Programmed by the MurvoEd team"
th_expect_program_terminal "continued" "${2:-tmux-256color}"
th_keys Down
th_wait_row 5 "» Change palettte"
th_keys Escape
th_wait_exit 0
th_expect_tty_restored
th_expect_keypad_restored
th_pass

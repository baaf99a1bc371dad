#!/usr/bin/env bash
# The main menu in a real terminal: layout and glyphs, the pointer's moves, keys that do
# nothing, and Esc leaving the menu on the screen with the shell going on at row 10, column 3.
# Usage: menu_test.sh PROGRAM [TERM]
set -u
source "$(dirname "$0")/tmux_harness.sh"
TH_NAME="menu (${2:-tmux-256color})"

menu() {  # the menu with the pointer on row $1, or on none
  local row
  echo "  MurvoEd 2.05"
  echo
  for row in 3 4 5 6; do
    local entry
    case $row in
      3) entry="Change amount of blood" ;; 4) entry="Edit weapons" ;;
      5) entry="Change palettte" ;; 6) entry="Exit" ;;
    esac
    if [ "$row" = "$1" ]; then echo "» $entry"; else echo "  $entry"; fi
  done
  for row in $(seq 7 21); do echo; done
  echo "Programmed by the MurvoEd team"
}

th_start --term "${2:-tmux-256color}" -- "$1"
th_wait_screen "$(menu 3)"

th_keys Up
th_wait_screen "$(menu 6)"
th_keys Down
th_wait_screen "$(menu 3)"
th_keys Down Down
th_wait_screen "$(menu 5)"

# Keys that are not Up, Down, Enter or Esc leave the pointer where it is; Ctrl-C included.
th_keys C-c Left Right F1 H P K BSpace M-a C-Left S-F5
th_text "»é"
th_expect_running 0.5
th_wait_screen "$(menu 5)"

# Enter runs the action (which returns at once here) and the menu comes back on row 3.
th_keys Enter
th_wait_screen "$(menu 3)"

th_keys Escape
th_wait_exit 0
th_expect_tty_restored
th_expect_keypad_restored
th_wait_screen "$(menu none | sed "10s/.*/  $TH_MARK/")"
th_expect_cursor 10 $((3 + ${#TH_MARK}))
th_pass

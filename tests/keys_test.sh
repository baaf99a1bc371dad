#!/usr/bin/env bash
# Real key presses, as tmux sends them, decoded into the PC's key strings.
# Usage: keys_test.sh KEY_ECHO_PROGRAM [TERM]
set -u
source "$(dirname "$0")/tmux_harness.sh"
TH_NAME="keys (${2:-tmux-256color})"

th_start --term "${2:-tmux-256color}" -- "$1"
th_wait_row 1 "ready"

count=0
# expect KEYS... = BYTES: sends the tmux keys and waits for the echo of the one key they make.
expect() {
  local keys=() bytes
  while [ "$1" != "=" ]; do keys+=("$1"); shift; done
  shift
  bytes=$*
  th_keys "${keys[@]}"
  count=$((count + 1))
  th_wait_row 1 "$count: $bytes"
}

expect Up = 0 72;        expect Down = 0 80;       expect Left = 0 75;     expect Right = 0 77
expect Home = 0 71;      expect End = 0 79;        expect PPage = 0 73;    expect NPage = 0 81
expect IC = 0 82;        expect DC = 0 83;         expect BTab = 0 15
expect F1 = 0 59;        expect F4 = 0 62;         expect F5 = 0 63;       expect F10 = 0 68
expect F11 = 0 133;      expect F12 = 0 134
expect S-F1 = 0 84;      expect S-F10 = 0 93;      expect S-F11 = 0 135;   expect S-F12 = 0 136
expect C-F1 = 0 94;      expect C-F5 = 0 98;       expect C-F11 = 0 137;   expect C-F12 = 0 138
expect M-F1 = 0 104;     expect M-F6 = 0 109;      expect M-F11 = 0 139;   expect M-F12 = 0 140
expect C-Left = 0 115;   expect C-Right = 0 116;   expect C-End = 0 117;   expect C-NPage = 0 118
expect C-Home = 0 119;   expect C-PPage = 0 132
expect M-a = 0 30;       expect M-Q = 0 16;        expect M-m = 0 50
expect M-1 = 0 120;      expect M-0 = 0 129;       expect M-- = 0 130;     expect M-= = 0 131
expect C-a = 1;          expect C-c = 3;           expect C-z = 26;        expect Tab = 9
expect Enter = 13;       expect BSpace = 8;        expect Escape = 27
expect H = 72;           expect a = 97
# The keypad in its application mode, as a PC keypad with NumLock on.
expect KPEnter = 13;     expect KP0 = 48;          expect KP1 = 49;        expect KP5 = 53
expect KP7 = 55;         expect KP9 = 57;          expect KP. = 46;        expect "KP+" = 43
expect "KP-" = 45;       expect "KP*" = 42;        expect "KP/" = 47
expect "»" = 175;        expect "░" = 176;         expect "é" = 130
# Keys without a PC code, and a character without a glyph, give nothing: the next key is next.
expect S-Up C-S-F1 M-Enter "€" x = 120
th_keys C-x
th_wait_exit 0
th_pass

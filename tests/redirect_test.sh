#!/usr/bin/env bash
# Redirected standard input and output: keys are the input's bytes, the output is the text
# the screens print with CR LF line ends, and the end of the input ends the program as Quit.
# Usage: redirect_test.sh PROGRAM
set -u
source "$(dirname "$0")/tmux_harness.sh"
program=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-redirect.XXXXXX")
trap 'th_cleanup; rm -rf "$work"' EXIT

menu_stream() {
  printf 'MurvoEd 2.05\r\nChange amount of blood\r\nEdit weapons\r\nChange palettte\r\nExit\r\n'
  printf 'Programmed by the MurvoEd team\r\n'
}
check_file() {  # check_file FILE EXPECTED-FILE WHAT
  cmp -s "$1" "$2" || {
    echo "--- expected:"; od -c "$2" | head -20; echo "--- got:"; od -c "$1" | head -20
    th_fail "$3"
  }
}

# Both redirected. NUL and H are two one-byte keys, never the Up key; Esc ends the program.
printf '\0H\033' | "$program" >"$work/out"
status=$?
[ "$status" = 0 ] || th_fail "piped run: exit status $status"
{ menu_stream; printf '\257\r\n \r\n\257\r\n \r\n\257\r\n \r\n'; } >"$work/expected"
check_file "$work/out" "$work/expected" "piped run: the output differs"

# The end of the input in the menu is Quit; so is a closed standard input.
{ menu_stream; printf '\257\r\n'; } >"$work/expected"
for how in empty closed; do
  if [ $how = empty ]; then "$program" </dev/null >"$work/out"; else "$program" <&- >"$work/out"; fi
  status=$?
  [ "$status" = 0 ] || th_fail "$how input: exit status $status"
  check_file "$work/out" "$work/expected" "$how input: the output differs"
done

# SIGTERM and SIGHUP end a run on streams too, while it waits for input that does not come.
mkfifo "$work/fifo"
for signal in TERM HUP; do
  "$program" <"$work/fifo" >"$work/out" &
  pid=$!
  exec 3>"$work/fifo"  # the writer stays open: the input neither ends nor delivers a byte
  deadline=$((SECONDS + TH_TIMEOUT))
  until [ "$(wc -c <"$work/out")" -ge 103 ]; do
    [ $SECONDS -lt $deadline ] || th_fail "SIG$signal on streams: the menu never came"
    sleep 0.05
  done
  kill -$signal $pid
  wait $pid
  status=$?
  exec 3>&-
  expected=$([ $signal = TERM ] && echo 143 || echo 129)
  [ "$status" = "$expected" ] || th_fail "SIG$signal on streams: exit status $status"
done

# Keys from a file, the screen in the terminal.
TH_NAME="redirected input"
printf 'x\033' >"$work/keys"
th_start --in "$work/keys" -- "$program"
th_wait_exit 0
th_expect_tty_restored
th_expect_keypad_restored
th_wait_row 1 "  MurvoEd 2.05"
th_wait_row 3 "  Change amount of blood"
th_wait_row 10 "  $TH_MARK"
th_wait_row 22 "Programmed by the MurvoEd team"
th_pass
th_cleanup

# Keys from the terminal, the output to a file.
TH_NAME="redirected output"
th_start --out "$work/out" -- "$program"
th_wait_for_file "$work/out" "the output file"
deadline=$((SECONDS + TH_TIMEOUT))
until [ "$(wc -c <"$work/out")" -ge 103 ]; do
  [ $SECONDS -lt $deadline ] || th_fail "the menu never reached the output file"
  sleep 0.05
done
th_keys Up Escape
th_wait_exit 0
th_expect_tty_restored
th_expect_keypad_restored
{ menu_stream; printf '\257\r\n \r\n\257\r\n \r\n'; } >"$work/expected"
check_file "$work/out" "$work/expected" "redirected output: the output differs"
th_pass

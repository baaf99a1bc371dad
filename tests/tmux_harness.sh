# shellcheck shell=bash
# A small library for end-to-end tests of the program in a real terminal: tmux, on a private
# server socket, in a detached window of exactly the size asked for (80x25 unless told).
# It needs no terminal of its own, so it runs under CI without one.
#
# Use it from a bash test script:
#
#   source "$(dirname "$0")/tmux_harness.sh"
#   th_start -- build/murvoed                # options before --, see th_start
#   th_wait_row 1 "  MurvoEd 2.05"           # polls until row 1 reads so (trailing blanks
#                                            # ignored); fails after TH_TIMEOUT seconds
#   th_wait_screen "$(expected_rows)"        # the same for the whole pane
#   th_keys Down Enter                       # tmux send-keys key names (Up, F1, C-c, M-a...)
#   th_text "1234"                           # literal text
#   th_wait_exit 0                           # waits for the end, checks the exit status
#   th_expect_cursor 10 3                    # where the shell goes on (row, column; 1-based)
#   th_pass
#
# th_start runs the program in a wrapper that records its pid ($TH_DIR/pid) and its exit
# status, then prints "$TH_MARK" where the terminal's cursor was left (that is where a
# shell's prompt would appear) and checks that the terminal's modes were restored
# (th_expect_tty_restored). Every test gets its own temporary directory $TH_DIR, also the
# program's working directory unless --dir is given; put the game files there.
# A failing check prints the message and the whole pane, and exits 1. Call the checks from the
# script's own shell, never at the end of a pipe (a pipe's last part runs in a subshell, whose
# exit would not end the test).

TH_TIMEOUT=${TH_TIMEOUT:-10}
TH_MARK='[shell]'
TH_DIR=''
TH_SOCKET=''

if ! command -v tmux >/dev/null 2>&1; then
  echo "FAIL: tmux is not installed; the terminal tests need it (Debian package tmux," \
    "which tools/prereqs.sh installs)" >&2
  exit 1
fi

th_tmux() { LC_ALL=C.UTF-8 tmux -u -S "$TH_SOCKET" "$@"; }

th_cleanup() {
  [ -n "$TH_SOCKET" ] && th_tmux kill-server >/dev/null 2>&1
  [ -n "$TH_DIR" ] && rm -rf "$TH_DIR"
}
trap th_cleanup EXIT

th_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$TH_SOCKET" ] && th_tmux has-session 2>/dev/null; then
    echo "---- pane (cursor at $(th_cursor)) ----" >&2
    th_tmux capture-pane -p -t th | cat -A >&2
    echo "----" >&2
  fi
  exit 1
}

th_pass() { echo "PASS: ${TH_NAME:-$(basename "$0")}"; }

# th_start [--size WxH] [--term TERM] [--in FILE] [--out FILE] [--err FILE] [--dir DIR]
#          [--env NAME=VALUE]... [--after COMMAND] -- PROGRAM [ARGS...]
# --in/--out/--err redirect the program's standard input/output/error (relative to the test
# directory). --after runs a shell command in the pane once the mark is printed, as a user
# would type the next command at the prompt.
# The locale is emptied unless --env LANG=... is given, so the program must find UTF-8 itself.
th_start() {
  local size=80x25 term=tmux-256color input='' output='' errors='' dir='' after='' envs=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --size) size=$2; shift 2 ;;
      --term) term=$2; shift 2 ;;
      --in) input=$2; shift 2 ;;
      --out) output=$2; shift 2 ;;
      --err) errors=$2; shift 2 ;;
      --after) after=$2; shift 2 ;;
      --dir) dir=$2; shift 2 ;;
      --env) envs+=("$2"); shift 2 ;;
      --) shift; break ;;
      *) th_fail "th_start: unknown option $1" ;;
    esac
  done
  [ $# -gt 0 ] || th_fail "th_start: no program given"
  [ -x "$1" ] || th_fail "th_start: $1 is not an executable (is it built?)"
  set -- "$(realpath "$1")" "${@:2}"
  TH_DIR=$(mktemp -d "${TMPDIR:-/tmp}/murvo-tmux.XXXXXX")
  TH_SOCKET=$TH_DIR/socket
  [ -n "$dir" ] || dir=$TH_DIR

  local redirections=''
  [ -n "$input" ] && redirections+=" <$(printf '%q' "$input")"
  [ -n "$output" ] && redirections+=" >$(printf '%q' "$output")"
  [ -n "$errors" ] && redirections+=" 2>$(printf '%q' "$errors")"
  {
    echo 'unset LC_ALL LC_CTYPE LANG LANGUAGE'
    printf 'export TERM=%q\n' "$term"
    local assignment
    for assignment in "${envs[@]}"; do printf 'export %q\n' "$assignment"; done
    printf 'cd %q || exit 1\n' "$dir"
    printf 'stty -g > %q\n' "$TH_DIR/tty.before"
    # The inner shell records its pid and becomes the program, so signals reach it.
    printf 'sh -c %q murvo %s%s\n' 'echo $$ > "$1.tmp" && mv "$1.tmp" "$1" && shift && exec "$@"' \
      "$(printf '%q ' "$TH_DIR/program.pid" "$@")" "$redirections"
    echo 'status=$?'
    printf 'stty -g > %q\n' "$TH_DIR/tty.after"
    printf 'echo "$status" > %q && mv %q %q\n' "$TH_DIR/status.tmp" "$TH_DIR/status.tmp" \
      "$TH_DIR/status"
    printf 'printf %%s %q\n' "$TH_MARK"
    [ -n "$after" ] && printf '%s\n' "$after"
    echo 'exec sleep 100000'
  } >"$TH_DIR/run.sh"

  th_tmux -f /dev/null new-session -d -s th -x "${size%x*}" -y "${size#*x}" \
    "bash $(printf '%q' "$TH_DIR/run.sh")" || th_fail "tmux could not start"
  th_wait_for_file "$TH_DIR/program.pid" "the program to start"
  TH_PID=$(cat "$TH_DIR/program.pid")
}

th_wait_for_file() {
  local deadline=$((SECONDS + TH_TIMEOUT))
  while [ ! -e "$1" ]; do
    [ $SECONDS -lt $deadline ] || th_fail "timed out waiting for $2"
    sleep 0.05
  done
}

# Row N of the pane (1-based), trailing blanks dropped.
th_row() { th_tmux capture-pane -p -t th | sed -n "${1}p" | sed 's/ *$//'; }

# The whole pane, 25 rows (or the window's height), trailing blanks dropped.
th_screen() { th_tmux capture-pane -p -t th | sed 's/ *$//'; }

# th_wait_row N TEXT: polls until row N reads TEXT.
th_wait_row() {
  local deadline=$((SECONDS + TH_TIMEOUT)) got
  while :; do
    got=$(th_row "$1")
    [ "$got" = "$2" ] && return 0
    [ $SECONDS -lt $deadline ] || th_fail "row $1 is '$got', expected '$2'"
    sleep 0.05
  done
}

# th_wait_screen EXPECTED: polls until the pane shows exactly the expected rows (rows missing
# at the end of EXPECTED are expected blank).
th_wait_screen() {
  local expected deadline=$((SECONDS + TH_TIMEOUT)) rows
  rows=$(th_tmux display -p -t th '#{pane_height}')
  expected=$({ printf '%s\n' "$1"; yes '' | head -n "$rows"; } | head -n "$rows" | sed 's/ *$//')
  while :; do
    [ "$(th_screen)" = "$expected" ] && return 0
    if [ $SECONDS -ge $deadline ]; then
      diff <(echo "$expected") <(th_screen) >&2
      th_fail "the screen differs from the expected one (diff above: < expected, > shown)"
    fi
    sleep 0.05
  done
}

# th_wait_screen_has TEXT: polls until some row of the pane holds TEXT.
th_wait_screen_has() {
  local deadline=$((SECONDS + TH_TIMEOUT))
  until th_screen | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || th_fail "no row holds '$1'"
    sleep 0.05
  done
}

th_keys() { th_tmux send-keys -t th "$@"; }

# From here on what the program sends to the terminal is kept, for th_wait_bells.
th_record_output() {
  : >"$TH_DIR/output"
  th_tmux pipe-pane -o -t th "cat >> $(printf '%q' "$TH_DIR/output")" ||
    th_fail "could not record the pane's output"
}

# Waits until the terminal's bell has rung N times since th_record_output: the sign that keys
# the program answers with the bell have been read, before anything may overtake them.
th_wait_bells() {
  local deadline=$((SECONDS + TH_TIMEOUT)) rung=0
  while :; do
    rung=$(tr -cd '\a' <"$TH_DIR/output" | wc -c)
    [ "$rung" -ge "$1" ] && return 0
    [ $SECONDS -lt $deadline ] || th_fail "the bell rang $rung times, expected $1"
    sleep 0.05
  done
}
th_text() { th_tmux send-keys -t th -l -- "$1"; }

# The terminal's cursor as "row column", 1-based.
th_cursor() {
  local pos
  pos=$(th_tmux display -p -t th '#{cursor_y} #{cursor_x}')
  echo "$((${pos% *} + 1)) $((${pos#* } + 1))"
}

th_expect_cursor() {
  local got
  got=$(th_cursor)
  [ "$got" = "$1 $2" ] || th_fail "cursor at $got, expected $1 $2"
}

# 1 while the pane shows the terminal's alternate screen, else 0.
th_alternate_on() { th_tmux display -p -t th '#{alternate_on}'; }

th_expect_normal_screen() {
  [ "$(th_alternate_on)" = 0 ] || th_fail "the terminal is in the alternate screen${1:+ ($1)}"
}

# th_expect_shell_colours TEXT WHAT: the row that shows TEXT, which the shell wrote after the
# program gave the terminal back, is in the terminal's own colours, not the screen's.
th_expect_shell_colours() {
  local row line
  row=$(th_screen | grep -n -F -- "$1" | tail -n 1 | cut -d: -f1)
  [ -n "$row" ] || th_fail "$2: no row shows '$1'"
  # One row alone: its colour codes start from the terminal's own. The program's blanks may
  # follow the text; none of its colours may come before it or within it.
  line=$(th_tmux capture-pane -p -e -t th -S $((row - 1)) -E $((row - 1)))
  case $line in
    *"$1"*) ;;
    *) th_fail "$2: row $row has colour codes within '$1': $(printf '%q' "$line")" ;;
  esac
  if grep -qE $'\e\[([0-9;]*;)?(3[0-7]|4[0-7])(;[0-9;]*)?m' <<<"${line%%"$1"*}"; then
    th_fail "$2: row $row is written in the screen's colours: $(printf '%q' "$line")"
  fi
}

# The pane's terminal device, for what another process does to it.
th_pane_tty() { th_tmux display -p -t th '#{pane_tty}'; }

# th_expect_program_terminal WHAT TERM: while the program runs the terminal is its own: raw
# modes without echo, the cursor keys in keypad mode, the normal screen, and the cursor hidden
# where TERM's description can hide it (vt100's cannot).
th_expect_program_terminal() {
  local modes mode
  if tput -T "$2" civis >/dev/null 2>&1; then
    [ "$(th_tmux display -p -t th '#{cursor_flag}')" = 0 ] || th_fail "$1: the cursor is shown"
  fi
  [ "$(th_tmux display -p -t th '#{keypad_cursor_flag}')" = 1 ] ||
    th_fail "$1: the cursor keys are not in keypad mode"
  th_expect_normal_screen "$1"
  modes=$(stty -F "$(th_pane_tty)" -a)
  for mode in -icanon -echo -icrnl; do
    grep -qw -- "$mode" <<<"$modes" || th_fail "$1: not the program's modes ($mode): $modes"
  done
}

th_signal() { kill "-$1" "$TH_PID" || th_fail "could not send $1 to $TH_PID"; }

th_resize() { th_tmux resize-window -t th -x "$1" -y "$2" || th_fail "could not resize"; }

# Waits until the program has ended and checks its exit status.
th_wait_exit() {
  th_wait_for_file "$TH_DIR/status" "the program to end"
  local status
  status=$(cat "$TH_DIR/status")
  [ "$status" = "$1" ] || th_fail "exit status $status, expected $1"
}

# Fails while the program runs on after the given time in seconds (default 1).
th_expect_running() {
  sleep "${1:-1}"
  [ ! -e "$TH_DIR/status" ] || th_fail "the program ended (status $(cat "$TH_DIR/status"))"
}

# After th_wait_exit: the terminal's modes are those the program found.
th_expect_tty_restored() {
  th_wait_for_file "$TH_DIR/tty.after" "the terminal's modes"
  cmp -s "$TH_DIR/tty.before" "$TH_DIR/tty.after" ||
    th_fail "terminal modes not restored: $(cat "$TH_DIR/tty.before") -> $(cat "$TH_DIR/tty.after")"
}

# After th_wait_exit: the terminal's cursor keys are back in the mode the program found.
th_expect_keypad_restored() {
  local flag
  flag=$(th_tmux display -p -t th '#{keypad_cursor_flag}')
  [ "$flag" = 0 ] || th_fail "the terminal was left in keypad mode"
}

#!/usr/bin/env bash
# Each frame reaches the terminal whole, in one write(): the first one, with the terminal's
# modes that the set-up sets, and the one after every key in the menu, the weapon and option
# lists and a prompt, whose frame also shows the cursor. Nothing reaches the terminal before
# the first frame. Between keys the program sleeps in one wait that has no timeout: no system
# call, no wake-up. Measured on the program itself with strace.
# Usage: frames_test.sh MURVOED
set -u
here=$(dirname "$0")
source "$here/tmux_harness.sh"
source "$here/faults/fixtures.sh"
TH_NAME="frames"
export LC_ALL=C.UTF-8
command -v strace >/dev/null || th_fail "strace is not installed (tools/prereqs.sh installs it)"
strace -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 77; }
log=$(mktemp "${TMPDIR:-/tmp}/murvo-frames.XXXXXX")
trap 'th_cleanup; rm -f "$log"' EXIT

# LeakSanitizer cannot run under ptrace.
th_start --env ASAN_OPTIONS=detect_leaks=0 -- \
  "$(command -v strace)" -o "$log" -y -s 100000 -e trace=all "$(realpath "$1")"
fx_game_files "$TH_DIR" 19
th_wait_row 3 "» Change amount of blood"
sleep 0.5  # idle: what the program does meanwhile is checked below
# key EXPECTED_ROW EXPECTED_TEXT KEYS...: one key, then its frame on the screen.
key() {
  local row=$1 text=$2
  shift 2
  th_keys "$@"
  th_wait_row "$row" "$text"
}
key 4 "» Edit weapons" Down
key 5 "» Change palettte" Down
key 4 "» Edit weapons" Up
key 3 "» GUN01" Enter
key 4 "  GUN03" Down
key 1 "  WEAPONS:        OPTIONS:" Enter
th_keys Down
th_wait_screen_has "» POWER"
th_keys Enter
th_wait_row 23 "                  New (0-32767):"
key 23 "                  New (0-32767): 7" 7
kill -TERM "$(pgrep -P "$TH_PID")" || th_fail "no program under strace"
th_wait_exit 143

python3 - "$log" <<'PY' || th_fail "see above"
import re, sys
lines = [l.rstrip("\n") for l in open(sys.argv[1])]
# What follows the signal is the end, not a frame.
lines = lines[:next((i for i, l in enumerate(lines) if l.startswith("--- SIGTERM")), len(lines))]
calls = [l for l in lines if re.match(r"[a-z_0-9]+\(", l)]
# Groups of writes to the terminal, each after the reads of one key.
groups, current, reading = [], [], False
for c in calls:
    if c.startswith("read(0<"):
        if not reading:
            groups.append(current)
            current = []
        reading = True
    elif re.match(r"write\(1<(?!/dev/null>)", c):
        # The terminal's, not the set-up's one write to /dev/null (curses' queued output).
        current.append(c)
        reading = False
groups.append(current)
first, keys = groups[0], groups[1:]
problems = []
if len(keys) < 9:
    problems.append(f"only {len(keys)} keys were read")
for number, group in enumerate(keys[:9], 1):
    if len(group) != 1:
        problems.append(f"key {number}: {len(group)} writes, expected 1: {group}")
# The prompt's frame shows the cursor, in its write.
if len(keys) >= 8 and keys[7] and "[?25h" not in keys[7][-1]:
    problems.append(f"the prompt's frame does not show the cursor: {keys[7]}")
# The first frame: one write holds the whole screen (every row's text) with the keypad's
# mode and the hidden cursor, and nothing else reaches the terminal before the first key.
if len(first) != 1 or "MurvoEd 2.05" not in first[0] or "Programmed by" not in first[0]:
    problems.append(f"the first frame is not one write alone: {first}")
elif "[?1h" not in first[0] or "[?25l" not in first[0] or "[?25h" in first[0]:
    problems.append(f"the first frame lacks the keypad's mode or hides no cursor: {first[0][:200]}")
# Idle: after the first frame, up to the first key, no wait with a timeout (a wake-up) and
# one wait without one, which the key ends.
start = max(i for i, c in enumerate(calls) if "MurvoEd 2.05" in c)
end = next(i for i, c in enumerate(calls) if c.startswith("read(0<"))
waits = [c for c in calls[start + 1:end]
         if re.match(r"(poll|ppoll|select|pselect6|nanosleep|clock_nanosleep|epoll_wait)\(", c)]
for c in waits:
    m = re.match(r"poll\(\[.*\], \d+, (-?\d+)\)", c)
    if not (m and m.group(1) in ("0", "-1")):
        problems.append(f"while idle: {c}")
if sum(1 for c in waits if re.search(r"\], \d+, -1\)", c)) != 1:
    problems.append(f"not one wait without a timeout while idle: {waits}")
if problems:
    print("\n".join(problems))
    sys.exit(1)
PY
th_pass

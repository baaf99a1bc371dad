#!/usr/bin/env bash
# palette-show in a real terminal: the colours of a few cells read back from tmux, in 24-bit
# and in 256 colours; the plain table with NO_COLOR and with standard output redirected; and
# what the user is left with afterwards (modes, normal screen, no colour left set).
# Usage: palette_show_test.sh TOOL TERM
set -u
source "$(dirname "$0")/tmux_harness.sh"
tool=$(realpath "$1") term=$2
TH_NAME="palette-show under $term"
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-show.XXXXXX")
trap 'th_cleanup; rm -rf "$work"' EXIT

# Colour k is (k, 3k mod 256, 255 - k) but for a few cells with colours of xterm's own
# 256-colour table, whose nearest colour is themselves.
python3 - "$work" <<'EOF_PY'
import sys
colours = [(k, 3 * k % 256, 255 - k) for k in range(256)]
colours[0] = (255, 0, 0)        # xterm 196
colours[17] = (0, 95, 135)      # xterm 24
colours[100] = (95, 135, 175)   # xterm 67
colours[255] = (238, 238, 238)  # xterm 255
with open(sys.argv[1] + "/test.gpl", "w") as out:
    out.write("GIMP Palette\nName: test\n#\n")
    out.writelines("%d %d %d\n" % c for c in colours)
with open(sys.argv[1] + "/table.txt", "w") as out:
    out.writelines("%3d #%02x%02x%02x\n" % ((k,) + c) for k, c in enumerate(colours))
EOF_PY

# The cells of the pane as "row column foreground background character", from
# capture-pane -e: its SGR sequences are followed to know each character's colours (tmux
# writes a change only, also from one row to the next).
cells() {
  th_tmux capture-pane -e -p -t th | python3 -c '
import re, sys
fg = bg = "default"
for row, line in enumerate(sys.stdin.read().split("\n"), 1):
    column = 0
    for sgr, char in re.findall(r"\x1b\[([0-9;]*)m|(.)", line):
        if char:
            column += 1
            print(row, column, fg, bg, char)
            continue
        params = sgr.split(";") if sgr else ["0"]
        while params:
            p = params.pop(0)
            if p == "0":
                fg = bg = "default"
            elif p in ("38", "48"):
                n = 4 if params[0] == "2" else 2
                value = ";".join(params[:n])
                params = params[n:]
                if p == "38": fg = value
                else: bg = value
            elif p == "39": fg = "default"
            elif p == "49": bg = "default"
'
}

# expect_cell INDEX BACKGROUND: cell INDEX shows its index right-aligned in 4 columns, all
# of them on BACKGROUND ("2;r;g;b" or "5;n" as SGR writes it).
expect_cell() {
  local index=$1 background=$2 row=$(($1 / 16 + 1)) first=$(($1 % 16 * 4 + 1)) shown
  shown=$(awk -v r="$row" -v f="$first" -v bg="$background" '
    $1 == r && $2 >= f && $2 < f + 4 { text = text ($5 == "" ? " " : $5); if ($4 != bg) bad = bad " " $2 ":" $4 }
    END { print text "|" bad }' <<<"$all_cells")
  local want
  want="$(printf '%4d' "$index")|"
  [ "$shown" = "$want" ] || th_fail "cell $index: '$shown' (text|columns of another colour), wanted '$want' on $background"
}

# What a user is left with: the shell's place right below the grid, its own modes, the
# normal screen, and no colour set for what comes next.
expect_left_as_found() {
  th_wait_exit 0
  th_expect_tty_restored
  th_expect_normal_screen
  local mark_row
  th_wait_screen_has "$TH_MARK"  # printed after the status is written
  mark_row=$(th_screen | grep -n -F "$TH_MARK" | cut -d: -f1)
  [ "$mark_row" = "$1" ] || th_fail "the shell goes on at row '$mark_row', not $1"
  all_cells=$(cells)
  awk -v r="$1" '$1 == r && ($3 != "default" || $4 != "default") { exit 1 }' <<<"$all_cells" ||
    th_fail "the shell's row is coloured: $(grep "^$1 " <<<"$all_cells" | head -3)"
}

for colorterm in truecolor 24bit ''; do
  th_start --term "$term" --dir "$work" --env "COLORTERM=$colorterm" --env NO_COLOR= \
    -- "$tool" palette-show test.gpl
  expect_left_as_found 17
  th_wait_row 1 "$(printf '%4d' {0..15} | tr -d '\n')"
  th_wait_row 16 "$(printf '%4d' {240..255} | tr -d '\n')"
  if [ -n "$colorterm" ]; then
    expect_cell 0 "2;255;0;0"
    expect_cell 1 "2;1;3;254"
    expect_cell 17 "2;0;95;135"
    expect_cell 100 "2;95;135;175"
    expect_cell 255 "2;238;238;238"
  else
    expect_cell 0 "5;196"
    expect_cell 17 "5;24"
    expect_cell 100 "5;67"
    expect_cell 255 "5;255"
  fi
  th_cleanup
done

# NO_COLOR on a terminal: the table, not a colour in the pane.
th_start --term "$term" --dir "$work" --env COLORTERM=truecolor --env NO_COLOR=1 \
  -- "$tool" palette-show test.gpl
expect_left_as_found 25
th_wait_row 24 "$(tail -n 1 "$work/table.txt")"
awk '$3 != "default" || $4 != "default" { exit 1 }' <<<"$all_cells" || th_fail "colours with NO_COLOR"
th_cleanup

# Standard output to a file from the terminal: the table, whole.
th_start --term "$term" --dir "$work" --env COLORTERM=truecolor --env NO_COLOR= \
  --out "$work/shown.txt" -- "$tool" palette-show test.gpl
expect_left_as_found 1
cmp "$work/shown.txt" "$work/table.txt" >&2 || th_fail "the redirected table differs"

th_pass

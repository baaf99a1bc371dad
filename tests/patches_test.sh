#!/usr/bin/env bash
# The blood amount and the palette import in a real terminal, with the line editor's keys,
# "Redo from start", a refused amount and Ctrl-C; and the blood amount once more with
# standard input and output redirected.
# Usage: patches_test.sh PROGRAM
set -u
source "$(dirname "$0")/tmux_harness.sh"
TH_NAME="blood amount and palette import"
export LC_ALL=C.UTF-8
program=$1

bytes_at() {  # bytes_at FILE POSITION COUNT: the bytes in hex, 1-based position
  od -An -tx1 -v -j $(($2 - 1)) -N "$3" "$1" | tr -d ' \n'
}

th_start -- "$program"
cd "$TH_DIR" || th_fail "no test directory"
head -c 20 /dev/zero | tr '\0' '\252' >murvo.dat
head -c 133600 /dev/zero | tr '\0' '\021' >murvo.exe
cp murvo.exe original.exe
# A palette whose entry k is (k, 2k mod 256, 255) with flags 0x77, named in mixed case.
python3 - <<'EOF'
import struct
entries = b"".join(bytes((k, (2 * k) % 256, 255, 0x77)) for k in range(256))
data = struct.pack("<HH", 0x300, 256) + entries
riff = b"RIFF" + struct.pack("<I", 4 + 8 + len(data)) + b"PAL " + b"data" + struct.pack("<I", len(data)) + data
open("Sunset.PAL", "wb").write(riff)
block = b"".join(bytes((k >> 2, ((2 * k) % 256) >> 2, 63)) for k in range(256))
exe = bytearray(open("murvo.exe", "rb").read())
exe[132774:132774 + 768] = block
open("expected.exe", "wb").write(exe)
EOF

th_wait_row 1 "  MurvoEd 2.05"

# Typed with the editing keys: "12x5", Left, Backspace -> "125"; Home, Ins, "3" -> "3125".
th_keys Enter
th_wait_row 10 "  Amount of blood (0 - 32767):"
th_expect_cursor 10 32
th_text "12x5"
th_keys Left BSpace Home IC
th_text "3"
th_wait_row 10 "  Amount of blood (0 - 32767): 3125"
th_keys Enter
th_wait_row 11 "Amount of blood changed"
th_wait_row 10 ""  # the menu is drawn afresh after the pause
[ "$(bytes_at murvo.dat 15 2)" = "350c" ] || th_fail "murvo.dat holds $(bytes_at murvo.dat 15 2)"
[ "$(stat -c %s murvo.dat)" = 20 ] || th_fail "murvo.dat changed its length"

# Too large: "Overflow", "Redo from start", the prompt again below; then a refused amount.
th_keys Enter
th_wait_row 10 "  Amount of blood (0 - 32767):"
th_text "40000"
th_keys Enter
th_wait_row 12 "Overflow"
th_wait_row 13 "Redo from start"
th_wait_row 14 "Amount of blood (0 - 32767):"
th_text "-5"
th_keys Enter
th_wait_row 15 "Can't you read? It says 0 - 32767!"
th_wait_row 14 ""
[ "$(bytes_at murvo.dat 15 2)" = "350c" ] || th_fail "a refused amount was written"

# The palette, its name typed in another case than the file's.
th_keys Down Down Enter
th_wait_row 10 "  Filename:"
th_text "sunset.pal"
th_keys Enter
th_wait_row 11 "Palette changed"
th_wait_row 10 ""
cmp -s murvo.exe expected.exe || th_fail "murvo.exe does not hold the converted palette"

# A missing palette file: nothing written, no file created.
th_keys Down Down Enter
th_wait_row 10 "  Filename:"
th_text "nosuch.pal"
th_keys Enter
th_wait_row 11 "Palette file not found"
th_wait_row 10 ""
[ ! -e nosuch.pal ] || th_fail "a missing palette file was created"
cmp -s murvo.exe expected.exe || th_fail "murvo.exe changed without a palette"

# Ctrl-C in a prompt: *Break* right after the typed text, the key wait, status 130.
th_keys Enter
th_wait_row 10 "  Amount of blood (0 - 32767):"
th_text "77"
th_keys C-c
th_wait_row 10 "  Amount of blood (0 - 32767): 77*Break*"
th_wait_row 11 "Hit any key to return to system"
th_expect_running 0.5  # keys typed in the stop's first moments are discarded
th_keys x
th_wait_exit 130
th_expect_tty_restored
[ "$(bytes_at murvo.dat 15 2)" = "350c" ] || th_fail "the break wrote an amount"

# Redirected: Enter on the first entry, the amount, Enter; the end of the input ends it.
printf '\r300\r' | "$program" >transcript.txt
status=$?
[ "$status" = 0 ] || th_fail "redirected run ended with $status"
[ "$(bytes_at murvo.dat 15 2)" = "2c01" ] || th_fail "redirected amount not written"
grep -q $'^Amount of blood (0 - 32767): 300\r$' transcript.txt ||
  th_fail "the transcript lacks the answered prompt: $(cat -A transcript.txt)"
grep -q $'^Amount of blood changed\r$' transcript.txt || th_fail "no confirmation in the transcript"

th_pass

#!/usr/bin/env bash
# GNU screen with a window in ISO-8859-1, in tmux: a real terminal that reads the program's
# bytes in Latin-1 and draws lines through its alternate character set (TERM=screen, SO and
# SI). The weapon list shows a name of lines, Latin-1 letters and signs as the glyphs they
# are, the pointer too, and nothing of it is taken for a control. The locale is generated
# here with localedef.
# Usage: charset_screen_test.sh MURVOED
set -u
here=$(dirname "$0")
source "$here/tmux_harness.sh"
TH_NAME="GNU screen in ISO-8859-1"
program=$(realpath "$1")
command -v screen >/dev/null 2>&1 ||
  th_fail "GNU screen is not installed (Debian package screen, which tools/prereqs.sh installs)"
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-screen.XXXXXX")
trap 'th_cleanup; rm -rf "$work"' EXIT
mkdir "$work/locales" "$work/game"
localedef -c -i en_US -f ISO-8859-1 "$work/locales/en_US.ISO-8859-1" >/dev/null ||
  th_fail "localedef could not make en_US.ISO-8859-1 (Debian packages libc-bin and locales)"
printf 'defencoding iso8859-1\nstartup_message off\n' >"$work/screenrc"

# One field; weapon 1's name record (14 bytes from 112248: length, then the name) holds
# corner, line, corner, e-acute, the pointer, alpha, a line, a double line, a block, pound
# and degree.
cd "$work/game" || th_fail "no game directory"
printf 'MURVOED CFG\x02\x04AMMO\xe8\x03\x00\x00\x01' >murvoed.cfg
head -c 112806 /dev/zero >murvo.exe
for w in $(seq 2 40); do
  printf '\x05GUN%02d' "$w" | dd of=murvo.exe bs=1 seek=$((14 * w + 112232)) conv=notrunc status=none
done
printf '\x0b\xda\xc4\xbf\x82\xaf\xe0\xb3\xcd\xdb\x9c\xf8' |
  dd of=murvo.exe bs=1 seek=$((14 + 112232)) conv=notrunc status=none

th_start --dir "$work/game" --env LOCPATH="$work/locales" --env LANG=en_US.ISO-8859-1 \
  -- "$(command -v screen)" -U -c "$work/screenrc" "$program"
th_wait_row 1 "  MurvoEd 2.05"
th_wait_row 3 "» Change amount of blood"
th_keys Down Enter
th_wait_row 1 "  WEAPONS:"
# The double line drawn single; alpha and the block as their ASCII stand-ins.
th_wait_row 3 "» ┌─┐é»a│─#£°"
th_wait_row 4 "  GUN02"
th_keys Escape
th_wait_row 23 "Do you want to apply these changes to Murvo? (y/n)"
th_text n
th_keys Enter
th_wait_row 1 "  MurvoEd 2.05"
th_keys Escape
th_wait_exit 0  # screen's status; what the program leaves is charset_test.py's to check
th_pass

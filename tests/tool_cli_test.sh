#!/usr/bin/env bash
# murvoed-tool from the outside: exit statuses, messages, the files it leaves behind, and the
# round trips through the demo game files.
# Usage: tool_cli_test.sh TOOL TOOLS_SOURCE_DIR [SANITIZED (1 for a sanitizer build)]
set -u
tool=$1 sources=$2 sanitized=${3:-0}
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-cli-XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
# Outside the directories under test, so that they hold only what the tool made.
mkdir "$work/logs"
out=$work/logs/out.txt err=$work/logs/err.txt

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/tool_checks.sh"

# ---- usage ----
expect 2 "no command" -- "$tool"
contains "$err" "no command given" "no command"
contains "$err" "Try 'murvoed-tool --help'" "no command"
expect 2 "unknown command" -- "$tool" frob
expect 2 "missing operand" -- "$tool" cfg-decode
expect 2 "unknown option" -- "$tool" cfg-check --frob x
expect 2 "missing output" -- "$tool" palette-export
[ -s "$out" ] && fail "usage errors write nothing to standard output"
expect 0 "help" -- "$tool" --help
contains "$out" "weapons-import FILE.csv" "help"
expect 0 "command help" -- "$tool" cfg-check --help
contains "$out" "Usage: murvoed-tool cfg-check [CFG [EXE]]" "command help"

# ---- the demo passes its own check ----
expect 0 "demo" -- "$tool" demo game
cd game || exit 1
expect 0 "demo cfg-check" -- "$tool" cfg-check murvoed.cfg
contains "$out" "murvoed.cfg: no problems found" "demo cfg-check"
cp murvo.exe ../original.exe

# ---- field description file round trip ----
expect 0 "cfg-decode" -- "$tool" cfg-decode murvoed.cfg
cp "$out" fields.csv
same fields.csv "$sources/demo/fields.csv" "cfg-decode gives the field list back"
expect 0 "cfg-encode" -- "$tool" cfg-encode fields.csv -o again.cfg
same again.cfg murvoed.cfg "decode then encode"
expect 1 "output over input" -- "$tool" cfg-encode fields.csv -o fields.csv
contains "$err" "an input file is never changed" "output over input"
same fields.csv "$sources/demo/fields.csv" "the input is left alone"

printf 'name,offset,size\nGood,100,1\nBad,12x,1\n' > bad.csv
expect 1 "bad CSV cell" -- "$tool" cfg-encode bad.csv -o bad.cfg
contains "$err" "bad.csv:3: offset \"12x\"" "bad CSV cell"
[ -e bad.cfg ] && fail "a refused encode leaves no output"
printf 'name,offset,size\n"Open,100,1\n' > open.csv
expect 1 "bad CSV line" -- "$tool" cfg-encode open.csv -o open.cfg
contains "$err" "open.csv:2: a quoted cell is not closed" "bad CSV line"

# ---- cfg-check finds problems ----
printf 'name,offset,size\nLow,-5,2\nOdd,1000,3\nText,2000,20\nA,3000,2\nB,3040,2\nFar,200000,4\n' > problems.csv
"$tool" cfg-encode problems.csv -o problems.cfg 2>/dev/null
expect 1 "cfg-check problems" -- "$tool" cfg-check problems.cfg
[ "$(wc -l < "$out")" -eq 5 ] || fail "cfg-check: five problems, one a line: $(cat "$out")"
contains "$out" 'problems.cfg: entry 1 "Low"' "cfg-check problems"
contains "$out" 'Bad record number' "cfg-check problems"
contains "$out" 'beyond the game executable' "cfg-check problems"
expect 1 "cfg-check missing exe named" -- "$tool" cfg-check problems.cfg nothere.exe
contains "$err" "nothere.exe" "cfg-check missing exe named"

# ---- weapons sheet ----
expect 0 "weapons-export" -- "$tool" weapons-export -o sheet.csv
# The demo's sheet comes back, with the record of what each weapon held added.
sed 's/,[^,]*$//' sheet.csv > sheet_cells.csv
same sheet_cells.csv "$sources/demo/weapons.csv" "the demo's sheet comes back"
expect 0 "unchanged import" -- "$tool" weapons-import sheet.csv
contains "$out" "no value changes" "unchanged import"
same murvo.exe ../original.exe "an unchanged sheet leaves the executable as it was"

# Weapon 3's damage (line 4, column 4) from 40 to 41, and its clip size to 254.
awk -F, 'BEGIN { OFS = "," } NR == 4 { $4 = 41; $7 = 254 } { print }' sheet.csv > edited.csv
expect 0 "dry run" -- "$tool" weapons-import edited.csv murvoed.cfg murvo.exe --dry-run
contains "$out" 'weapon 3 "NAIL GUN", Damage: 40 -> 41' "dry run"
contains "$out" 'Clip size: 20 -> 254' "dry run"
contains "$out" "2 values would change; nothing written" "dry run"
same murvo.exe ../original.exe "a dry run writes nothing"
expect 0 "import" -- "$tool" weapons-import edited.csv
contains "$out" "2 values written to murvo.exe" "import"
changed=$(cmp -l murvo.exe ../original.exe | wc -l)
[ "$changed" -eq 2 ] || fail "import changed $changed bytes, wanted 2 (one of each value)"
"$tool" weapons-export | awk -F, 'NR == 4 { print $4, $7 }' > cells.txt
contains cells.txt "41 254" "the new values read back"
# The old sheet records what the weapons held: its unchanged cells undo nothing.
expect 0 "old sheet" -- "$tool" weapons-import sheet.csv
contains "$out" "no value changes" "the old sheet leaves the later change alone"
# A sheet without the record is compared with the game as it is now.
expect 0 "import back" -- "$tool" weapons-import sheet_cells.csv
contains "$out" "2 values written" "import back"
same murvo.exe ../original.exe "the hand-made sheet brings the old bytes back"

awk -F, 'BEGIN { OFS = "," } NR == 5 { $4 = 40000 } NR == 6 { $6 = 9 } { print }' sheet.csv > bad_cell.csv
expect 1 "bad cell" -- "$tool" weapons-import bad_cell.csv
contains "$err" 'bad_cell.csv:5: weapon 4, column 4 "Damage": 40000 is outside 0-32767' "bad cell"
contains "$err" "nothing written to murvo.exe" "bad cell"
same murvo.exe ../original.exe "one bad cell: nothing written"

# The editor's names, whatever their letter case.
mv murvo.exe MURVO.EXE && mv murvoed.cfg MurvoEd.Cfg
expect 0 "names in any case" -- "$tool" weapons-export -o sheet2.csv
same sheet2.csv sheet.csv "names in any case"
mv MURVO.EXE murvo.exe && mv MurvoEd.Cfg murvoed.cfg

if [ "$(id -u)" -ne 0 ]; then
  chmod a-w murvo.exe
  expect 1 "read-only executable" -- "$tool" weapons-import edited.csv
  contains "$err" "murvo.exe: cannot write" "read-only executable"
  same murvo.exe ../original.exe "a read-only executable stays as it was"
  chmod u+w murvo.exe
fi

# ---- palette ----
expect 0 "palette-export" -- "$tool" palette-export -o saved.pal
[ "$(stat -c %s saved.pal)" -eq 1048 ] || fail "palette file of 1048 bytes"
[ "$(head -c 4 saved.pal)" = RIFF ] || fail "palette file begins RIFF"
same murvo.exe ../original.exe "palette-export leaves the executable alone"
expect 1 "palette into a missing directory" -- "$tool" palette-export -o no/such/dir.pal
contains "$err" "no/such/dir.pal" "palette into a missing directory"
head -c 1000 murvo.exe > short.exe
expect 1 "short executable" -- "$tool" palette-export short.exe -o short.pal
contains "$err" "short.exe: 1000 bytes, too short" "short executable"
[ -e short.pal ] && fail "no palette from a short executable"
ls -A | grep -q '^\.' && fail "temporary files were left behind: $(ls -A)"

# ---- usage that points the way ----
expect 2 "did you mean" -- "$tool" wepons-export
contains "$err" "did you mean 'weapons-export'?" "did you mean"
expect 2 "usage error of a command" -- "$tool" weapons-import
contains "$err" "Try 'murvoed-tool weapons-import --help'" "usage error of a command"
expect 2 "bad option of a command" -- "$tool" blood -x
contains "$err" "Try 'murvoed-tool blood --help'" "bad option of a command"
expect 0 "version" -- "$tool" --version
contains "$out" "murvoed-tool 2.05" "version"
contains "$out" "License: MIT" "version"
expect 0 "help fits 79 columns" -- "$tool" --help
[ "$(awk 'length > 79' "$out" | wc -l)" -eq 0 ] || fail "help lines beyond 79 columns"
for command in $(awk '/^Commands/ { on = 1; next } /^$/ { on = 0 } on && /^  [a-z]/ { print $1 }' "$out"); do
  "$tool" "$command" --help > "$work/logs/help.txt" 2>&1 || fail "$command --help fails"
  [ "$(awk 'length > 79' "$work/logs/help.txt" | wc -l)" -eq 0 ] || fail "$command help beyond 79 columns"
done

# ---- the game's files by option, from another directory ----
cd "$work" || exit 1
expect 0 "-C and --exe" -- "$tool" weapons-export -C game --exe murvo.exe --cfg murvoed.cfg -o /dev/null
expect 0 "--cfg before a positional exe" -- "$tool" weapons-export --cfg game/murvoed.cfg game/murvo.exe -o "$work/logs/by_option.csv"
same "$work/logs/by_option.csv" game/sheet.csv "--cfg then the exe"
cd game || exit 1

# ---- outputs that never do harm ----
# A device is written into, never replaced (a private copy of /dev/null where we may make one).
device=/dev/null
[ "$(id -u)" -eq 0 ] && mknod "$work/null" c 1 3 && device=$work/null
expect 0 "-o a device" -- "$tool" weapons-export -o "$device"
[ -c "$device" ] || fail "$device is no longer a character device"
mkfifo out.fifo
cat out.fifo > "$work/logs/fifo.pal" &
reader=$!
expect 0 "-o FIFO" -- timeout 10 "$tool" palette-export -o out.fifo --format riff
wait "$reader"
[ -p out.fifo ] || fail "the FIFO was replaced"
same "$work/logs/fifo.pal" saved.pal "what went through the FIFO"
rm out.fifo
# /dev/stdout is the descriptor the shell gave: a pipe, or a file appended to.
"$tool" palette-export -o /dev/stdout | cmp -s - saved.pal || fail "palette-export -o /dev/stdout into a pipe"
echo kept > appended.csv
"$tool" weapons-export -o /dev/stdout >> appended.csv || fail "weapons-export -o /dev/stdout >>"
[ "$(head -1 appended.csv)" = kept ] || fail "-o /dev/stdout lost what the shell appends to"
[ "$(wc -l < appended.csv)" -eq 42 ] || fail "-o /dev/stdout >>: $(wc -l < appended.csv) lines"
rm appended.csv
ln -s /proc/self/fd/1 self.out  # a link into /proc is the kernel's: opened, never replaced
"$tool" palette-export -o self.out --format riff | cmp -s - saved.pal || fail "palette-export -o a link to /proc/self/fd/1"
[ -L self.out ] || fail "a link into /proc was replaced"
rm self.out
ln -s nowhere.csv dangling.csv
expect 1 "dangling link" -- "$tool" weapons-export -o dangling.csv
contains "$err" "dangling symbolic link" "dangling link"
[ -L dangling.csv ] && [ ! -e nowhere.csv ] || fail "a dangling link was replaced or followed"
rm dangling.csv
"$tool" weapons-export > /dev/full 2> "$err"
[ $? -eq 1 ] || fail "weapons-export > /dev/full: not status 1"
contains "$err" "standard output: cannot write: No space left on device" "standard output full"
[ "$(wc -l < "$err")" -eq 1 ] || fail "a failed standard output is told more than once: $(cat "$err")"
"$tool" weapons-export >&- 2> "$err"
[ $? -eq 1 ] || fail "weapons-export with standard output closed: not status 1"
"$tool" --help > /dev/full 2> "$err"
[ $? -eq 1 ] || fail "--help > /dev/full: not status 1"
if [ "$(id -u)" -eq 0 ]; then
  # A link planted by another user in a shared sticky directory is not followed...
  mkdir -m 1777 "$work/shared"
  echo precious > "$work/owned_by_root"
  ln -s "$work/owned_by_root" "$work/shared/planted.csv"
  chown -h nobody "$work/shared/planted.csv"
  expect 1 "planted link" -- "$tool" weapons-export -o "$work/shared/planted.csv"
  contains "$err" "not followed" "planted link"
  [ "$(cat "$work/owned_by_root")" = precious ] || fail "a planted link's target was replaced"
  # ...but the caller's own link there is.
  : > "$work/logs/mine.csv"
  ln -s "$work/logs/mine.csv" "$work/shared/mine.csv"
  expect 0 "own link in a sticky directory" -- "$tool" weapons-export -o "$work/shared/mine.csv"
  [ -s "$work/logs/mine.csv" ] || fail "the caller's own link was not followed"
  # A replaced file keeps its owner, group and set-user-ID bit.
  cp murvo.exe theirs.exe
  chown nobody:nogroup theirs.exe
  chmod 4755 theirs.exe
  awk -F, 'BEGIN { OFS = "," } NR == 2 { $4 = 15 } { print }' sheet_cells.csv > one_change.csv
  expect 0 "import into another user's file" -- "$tool" weapons-import one_change.csv --exe theirs.exe
  [ "$(stat -c '%U:%G %a' theirs.exe)" = "nobody:nogroup 4755" ] ||
    fail "owner and mode not kept: $(stat -c '%U:%G %a' theirs.exe)"
  rm theirs.exe one_change.csv
fi
# A signal while the output is written removes the temporary file and ends with 128+n.
# (SIGINT is ignored by a command that a script starts in the background, so it stays so.)
if command -v strace > /dev/null; then
  cp murvo.exe before_signal.exe
  awk -F, 'BEGIN { OFS = "," } NR == 2 { $4 = 16 } { print }' sheet_cells.csv > signal.csv
  for signal in TERM HUP; do
    strace -f -o /dev/null -e inject=fsync:delay_enter=3000000 \
      "$tool" weapons-import signal.csv > /dev/null 2>&1 &
    tracer=$!
    for _ in $(seq 50); do ls -A | grep -q '^\.murvo\.exe\.' && break; sleep 0.1; done
    ls -A | grep -q '^\.murvo\.exe\.' || fail "no temporary file seen while the output is written"
    # The tool is the tracer's one child; strace ends as its tracee ended.
    kill -s "$signal" "$(pgrep -P "$tracer")"
    { wait "$tracer"; } 2> /dev/null
    status=$?
    wanted=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$wanted" ] || fail "SIG$signal while writing: status $status, wanted $wanted"
    ls -A | grep -q '^\.' && fail "SIG$signal left the temporary file: $(ls -A)"
    same murvo.exe before_signal.exe "SIG$signal while writing leaves the old file"
  done
  rm before_signal.exe signal.csv
fi
# Control bytes of a name are never sent to the terminal.
expect 1 "control bytes in a name" -- "$tool" cfg-decode "$(printf 'no\033]0;pwned\007such')"
grep -q "$(printf '\033')" "$err" && fail "an escape byte reached the terminal"
contains "$err" 'no\x1B]0;pwned\x07such' "control bytes in a name"

# ---- inputs read within bounds ----
mkfifo in.fifo
expect 1 "FIFO input" -- timeout 10 "$tool" cfg-decode in.fifo
contains "$err" "in.fifo: is a FIFO; not read" "FIFO input"
rm in.fifo
expect 1 "device input" -- timeout 10 "$tool" weapons-import /dev/zero
contains "$err" "/dev/zero: is a character device; not read" "device input"
expect 1 "endless standard input" -- timeout 20 "$tool" weapons-import - < /dev/zero
contains "$err" "standard input: longer than" "endless standard input"
"$tool" cfg-decode - < murvoed.cfg > "$work/logs/stdin_fields.csv" 2> "$err" || fail "cfg-decode -"
same "$work/logs/stdin_fields.csv" fields.csv "cfg-decode from standard input"
cat sheet.csv | "$tool" weapons-import - > "$out" 2> "$err" || fail "weapons-import - from a pipe"
contains "$out" "no value changes" "weapons-import - from a pipe"
# Out of memory is a message and status 1, not an abort (the sanitizers need the address space).
if [ "$sanitized" != 1 ]; then
  head -c 60000000 /dev/zero | tr '\0' 'x' > huge.csv
  (ulimit -v 40000; exec "$tool" weapons-import huge.csv) > "$out" 2> "$err"
  status=$?
  [ "$status" -eq 1 ] || fail "out of memory: status $status, wanted 1: $(cat "$err")"
  contains "$err" "out of memory" "out of memory"
  rm huge.csv
fi
expect 1 "cfg-check of the executable" -- "$tool" cfg-check murvo.exe
[ "$(wc -l < "$out")" -le 21 ] || fail "cfg-check of an executable: $(wc -l < "$out") lines"
contains "$out" "more problems not shown" "cfg-check of the executable"
# A 2 GiB sparse executable: only the slots are read, and the holes are kept.
cp murvo.exe big.exe
truncate -s 2G big.exe
awk -F, 'BEGIN { OFS = "," } NR == 2 { $4 = 17 } { print }' sheet_cells.csv > big.csv
expect 0 "sparse import" -- timeout 60 "$tool" weapons-import big.csv --exe big.exe
[ "$(stat -c %s big.exe)" -eq 2147483648 ] || fail "the sparse file changed its length"
[ "$(du -k big.exe | cut -f1)" -lt 10240 ] || fail "the sparse file became dense: $(du -k big.exe)"
expect 0 "sparse export" -- timeout 60 "$tool" weapons-export --exe big.exe -o big_sheet.csv
contains big_sheet.csv "1,PEA SHOOTER,PEA SHOOTER,17," "sparse export"
rm big.exe big.csv big_sheet.csv

# ---- a sheet that survives a spreadsheet ----
# Sorted by name, with semicolons, CR LF and a byte order mark, as a spreadsheet saves it.
{ printf '\357\273\277'; head -1 sheet.csv; tail -n +2 sheet.csv | sort -t, -k2; } |
  tr ',' ';' | sed 's/$/\r/' > spreadsheet.csv
expect 0 "a spreadsheet's save" -- "$tool" weapons-import spreadsheet.csv
contains "$out" "no value changes" "a spreadsheet's save"
same murvo.exe ../original.exe "a sorted sheet reorders nothing"
printf 'weapon,Damage\n3,99\n' > partial.csv
expect 0 "partial sheet" -- "$tool" weapons-import partial.csv --dry-run
contains "$out" 'weapon 3 "NAIL GUN", Damage: 40 -> 99' "partial sheet"
contains "$out" "1 value would change" "partial sheet"
printf 'weapon,Damage,Colour\n3,99,red\n' > unknown.csv
expect 1 "unknown column" -- "$tool" weapons-import unknown.csv
contains "$err" 'column 3 "Colour": no field' "unknown column"
printf 'weapon,Clip size\n3,&H10\n4,&O21\n' > readings.csv
expect 0 "the editor's readings" -- "$tool" weapons-import readings.csv --dry-run
contains "$out" 'weapon 3 "NAIL GUN", Clip size: 20 -> 16' "the editor's readings"
contains "$out" 'weapon 4 "FLARE PISTOL", Clip size: 20 -> 17' "the editor's readings"

# ---- a spreadsheet's display is never taken for the numbers ----
# Saved as shown from a narrow column of General numbers, as Gnumeric and LibreOffice show
# them: every number of five digits or more as 1 to 3 significant digits with an exponent.
awk -F, 'BEGIN { OFS = "," } NR > 1 { for (i = 3; i < NF; i++) if ($i ~ /^[0-9][0-9][0-9][0-9][0-9]+$/) $i = sprintf("%.2E", $i) } { print }' sheet.csv > as_shown.csv
grep -q 'E+04' as_shown.csv || fail "the as-shown sheet has no exponent"
expect 1 "an as-shown sheet" -- "$tool" weapons-import as_shown.csv
contains "$err" 'as_shown.csv:2: weapon 1, column 25 "Score bonus": 4.52E+04: a spreadsheet'"'"'s rounded display of 45250? A number cell is a whole decimal number (or &H, &O), without an exponent' "an as-shown sheet"
contains "$err" "nothing written to murvo.exe" "an as-shown sheet"
same murvo.exe ../original.exe "an as-shown sheet writes nothing"
# The same from Gnumeric itself: the sheet in columns too narrow for five digits, and with a
# thousands separator, saved as shown.
ssconvert sheet.csv sheet.gnumeric 2>/dev/null
zcat sheet.gnumeric | sed 's/<gnm:Cols DefaultSizePts="[0-9.]*"\/>/<gnm:Cols DefaultSizePts="24"\/>/' > narrow.gnumeric
zcat sheet.gnumeric | sed 's/Format="General"/Format="#,##0"/' > thousands.gnumeric
for book in narrow thousands; do
  ssconvert -T Gnumeric_stf:stf_assistant -O 'format=preserve separator=,' "$book.gnumeric" "$book.csv" 2>/dev/null
done
grep -q '^1,"PEA SHOOTER","PEA SHOOTER",14,.*,5E+04,49,v1:' narrow.csv || fail "Gnumeric's narrow sheet: $(sed -n 2p narrow.csv)"
expect 1 "Gnumeric's narrow columns" -- "$tool" weapons-import narrow.csv
contains "$err" 'narrow.csv:2: weapon 1, column 25 "Score bonus": 5E+04: a spreadsheet'"'"'s rounded display of 45250?' "Gnumeric's narrow columns"
contains "$err" "problems; nothing written to murvo.exe" "Gnumeric's narrow columns"
expect 1 "Gnumeric's thousands" -- "$tool" weapons-import thousands.csv
contains "$err" 'thousands.csv:2: weapon 1, column 25 "Score bonus": 45,250: a spreadsheet'"'"'s display of 45250? A number cell is a whole decimal number (or &H, &O), without a thousands separator' "Gnumeric's thousands"
same murvo.exe ../original.exe "Gnumeric's displays write nothing"
rm sheet.gnumeric narrow.gnumeric thousands.gnumeric narrow.csv thousands.csv
printf 'weapon;Damage;Clip size\n3;1.000;12,5\n' > german.csv
expect 1 "a German display" -- "$tool" weapons-import german.csv
contains "$err" 'german.csv:2: weapon 3, column 2 "Damage": 1.000: a number cell is a whole decimal number (or &H, &O), without a thousands separator' "a German display"
contains "$err" 'german.csv:2: weapon 3, column 3 "Clip size": 12,5: a number cell is a whole decimal number (or &H, &O), without a decimal comma' "a German display"
same murvo.exe ../original.exe "a German display writes nothing"

# ---- a sheet's text read as Latin-1 is refused with that cause ----
awk -F, 'BEGIN { OFS = "," } NR == 4 { $2 = "\303\206THER BOW"; $3 = $2 } { print }' sheet.csv > aether.csv
iconv -f WINDOWS-1252 -t UTF-8 aether.csv > misread.csv  # what a default CSV import saves
expect 1 "UTF-8 read as Latin-1" -- "$tool" weapons-import misread.csv
contains "$err" 'misread.csv:4: weapon 3, column 3 "Name": "Ã†THER BOW" is UTF-8 read as Latin-1 ("ÆTHER BOW" read as UTF-8); open the CSV file as Unicode (UTF-8)' "UTF-8 read as Latin-1"
same murvo.exe ../original.exe "a misread sheet writes nothing"
expect 0 "UTF-8 read as UTF-8" -- "$tool" weapons-import aether.csv --dry-run
contains "$out" 'weapon 3 "NAIL GUN", Name: NAIL GUN -> ÆTHER BOW' "UTF-8 read as UTF-8"

# ---- headers in any case, Excel's separator line, a notes column ----
{ printf 'sep=;\r\n'; printf 'WEAPON;damage;My notes\r\n3;41;stronger\r\n'; } > excel.csv
expect 1 "a notes column" -- "$tool" weapons-import excel.csv --dry-run
contains "$err" 'excel.csv:2: column 3 "My notes": no field of the field description file is called so (--ignore-column "My notes" reads the sheet without it)' "a notes column"
expect 0 "an ignored notes column" -- "$tool" weapons-import excel.csv --dry-run --ignore-column 'my notes'
contains "$out" 'weapon 3 "NAIL GUN", Damage: 40 -> 41' "an ignored notes column"
printf 'weapon,Damge\n3,41\n' > typo.csv
expect 1 "a misspelt header" -- "$tool" weapons-import typo.csv
contains "$err" 'typo.csv:1: column 2 "Damge": no field of the field description file is called so; did you mean "Damage"?' "a misspelt header"
expect 2 "--ignore-column elsewhere" -- "$tool" weapons-export --ignore-column x
contains "$err" "weapons-export: takes no --ignore-column" "--ignore-column elsewhere"

# ---- every action scriptable ----
expect 0 "blood" -- "$tool" blood
contains "$out" "120" "blood"
expect 0 "blood 300" -- "$tool" blood 300
[ "$(od -An -tu1 -j14 -N2 murvo.dat | tr -s ' ')" = " 44 1" ] || fail "blood 300: bytes $(od -An -tu1 -j14 -N2 murvo.dat)"
expect 1 "blood -1" -- "$tool" blood -1
contains "$err" "Can't you read? It says 0 - 32767!" "blood -1"
expect 1 "blood 32768" -- "$tool" blood 32768
contains "$err" "Overflow" "blood 32768"
"$tool" blood > "$out"
contains "$out" "300" "blood reads back"
expect 1 "palette-import of a non-palette" -- "$tool" palette-import murvoed.cfg
contains "$err" "murvoed.cfg: not a palette format that its content or name tells" "palette-import of a non-palette"
same murvo.exe ../original.exe "a refused palette changes nothing"
expect 0 "palette-import of the game's own" -- "$tool" palette-import saved.pal
contains "$out" "no colour changes" "palette-import of the game's own"
expect 0 "palette-import dry run" -- "$tool" palette-import sunset.pal --dry-run
contains "$out" "would change; nothing written" "palette-import dry run"
same murvo.exe ../original.exe "a dry run changes nothing"
expect 0 "palette-import" -- "$tool" palette-import sunset.pal
"$tool" palette-export -o sunset_back.pal
"$tool" palette-import sunset_back.pal > "$out"
contains "$out" "no colour changes" "the imported palette reads back"
cp ../original.exe murvo.exe
expect 0 "weapons-diff of equals" -- "$tool" weapons-diff murvo.exe ../original.exe
[ -s "$out" ] && fail "weapons-diff of equal files prints: $(cat "$out")"
"$tool" weapons-import edited.csv > /dev/null 2>&1
expect 1 "weapons-diff" -- "$tool" weapons-diff ../original.exe murvo.exe
contains "$out" 'weapon 3 "NAIL GUN", Damage: 40 | 41' "weapons-diff"
[ "$(wc -l < "$out")" -eq 2 ] || fail "weapons-diff: $(cat "$out")"
expect 2 "weapons-diff trouble" -- "$tool" weapons-diff murvo.exe missing.exe
# Output that cannot be written is trouble, not "they differ" (1) nor "the same" (0).
# shellcheck disable=SC2317 # called through expect
to_full_disk() { "$tool" "$@" > /dev/full; }
expect 2 "weapons-diff into a full disk" -- to_full_disk weapons-diff ../original.exe murvo.exe
expect 2 "weapons-diff --sheet of equals into a full disk" -- to_full_disk weapons-diff murvo.exe murvo.exe --sheet
expect 2 "weapons-diff --sheet into a full disk" -- to_full_disk weapons-diff ../original.exe murvo.exe --sheet
expect 1 "weapons-export into a full disk" -- to_full_disk weapons-export
contains "$err" "standard output: cannot write: No space left on device" "weapons-export into a full disk"

# ---- a mod shared as a partial sheet ----
cp murvo.exe ../modded.exe
expect 1 "weapons-diff --sheet" -- "$tool" weapons-diff ../original.exe ../modded.exe --sheet -o mod.csv
[ "$(head -1 mod.csv)" = "weapon,name,Damage,Clip size,held at export" ] || fail "the partial sheet's columns: $(head -1 mod.csv)"
[ "$(wc -l < mod.csv)" -eq 2 ] || fail "the partial sheet's rows: $(cat mod.csv)"
contains mod.csv "3,NAIL GUN,41,254,v1:" "weapons-diff --sheet"
cp ../original.exe copy.exe
expect 0 "the shared mod" -- "$tool" weapons-import mod.csv --exe copy.exe
contains "$out" "2 values written to copy.exe" "the shared mod"
same copy.exe ../modded.exe "the partial sheet makes exactly the change"
# A copy changed elsewhere takes the mod and keeps its own change.
cp ../original.exe copy.exe
printf 'weapon,Damage\n5,77\n' > other.csv
"$tool" weapons-import other.csv --exe copy.exe > /dev/null
expect 0 "the shared mod beside another change" -- "$tool" weapons-import mod.csv --exe copy.exe
expect 1 "the shared mod, the copy's own change kept" -- "$tool" weapons-diff copy.exe ../modded.exe
[ "$(wc -l < "$out")" -eq 1 ] || fail "the copy's own change only: $(cat "$out")"
contains "$out" ", Damage: 77 | " "the shared mod, the copy's own change kept"
# A copy that differs in the mod's weapons refuses it, as a later change does.
cp ../original.exe copy.exe
printf 'weapon,Price\n3,1\n' > price.csv
"$tool" weapons-import price.csv --exe copy.exe > /dev/null
cp copy.exe copy_before.exe
expect 1 "the shared mod on another game" -- "$tool" weapons-import mod.csv --exe copy.exe
contains "$err" 'changed in the game since the export and in the sheet: weapon 3 "NAIL GUN"' "the shared mod on another game"
same copy.exe copy_before.exe "a refused mod writes nothing"
rm copy.exe copy_before.exe other.csv price.csv mod.csv
# A value that no sheet cell can write (a 2-byte -1) refuses the sheet.
damage=$(awk -F, '$1 == "Damage" { print $2 }' fields.csv)
cp ../original.exe ../minus.exe
printf '\377\377' | dd of=../minus.exe bs=1 seek=$((damage + 2 * 3 - 1)) conv=notrunc 2>/dev/null
expect 2 "weapons-diff --sheet of an unsharable value" -- "$tool" weapons-diff ../original.exe ../minus.exe --sheet -o minus.csv
contains "$err" "the sheet:2: weapon 3, column 3 \"Damage\": -1 is outside 0-32767" "weapons-diff --sheet of an unsharable value"
contains "$err" "../minus.exe: 1 value that no sheet can write; no sheet written" "weapons-diff --sheet of an unsharable value"
[ -e minus.csv ] && fail "an unsharable change writes no sheet"
rm ../minus.exe
cp ../original.exe murvo.exe
ls -A | grep -q '^\.' && fail "temporary files were left behind: $(ls -A)"

# ---- backups, as cp -b makes them ----
mkdir ../backups && cd ../backups || exit 1
"$tool" demo . > /dev/null || fail "demo for the backups"
chmod 640 murvo.dat murvo.exe
touch -d '2001-02-03 04:05:06' murvo.dat murvo.exe
cp -p murvo.dat ../backups-dat.orig
cp -p murvo.exe ../backups-exe.orig
# keeps NAME ORIGINAL CASE: NAME holds ORIGINAL's bytes, permissions, owner and time.
keeps() {
  [ -f "$1" ] || { fail "$3: no backup $1 ($(ls -A | tr '\n' ' '))"; return; }
  same "$1" "$2" "$3"
  [ "$(stat -c '%a %U %G %Y' "$1")" = "$(stat -c '%a %U %G %Y' "$2")" ] ||
    fail "$3: $1 is $(stat -c '%a %U %G %Y' "$1"), the original $(stat -c '%a %U %G %Y' "$2")"
}
expect 0 "no backup unless asked" -- "$tool" blood 301
[ "$(ls -A | wc -l)" -eq 6 ] || fail "no backup unless asked: $(ls -A | tr '\n' ' ')"
cp -p ../backups-dat.orig murvo.dat
expect 0 "blood -b" -- "$tool" blood 302 -b
keeps murvo.dat~ ../backups-dat.orig "blood -b"
expect 0 "a second simple backup replaces the first" -- "$tool" blood 303 --backup=simple
[ "$(od -An -tu1 -j14 -N2 murvo.dat~ | tr -s ' ')" = " 46 1" ] ||
  fail "the second backup holds the first change (302): $(od -An -tu1 -j14 -N2 murvo.dat~)"
expect 0 "weapons-import --dry-run -b" -- "$tool" weapons-import ../game/edited.csv --dry-run -b
[ -e murvo.exe~ ] && fail "--dry-run makes no backup"
for round in 1 2; do
  cp -p ../backups-exe.orig murvo.exe
  expect 0 "weapons-import --backup=numbered ($round)" -- \
    "$tool" weapons-import ../game/edited.csv --backup=numbered
  keeps "murvo.exe.~$round~" ../backups-exe.orig "weapons-import --backup=numbered ($round)"
done
cp -p ../backups-exe.orig murvo.exe
# existing (the default): numbered, since numbered backups of murvo.exe exist.
expect 0 "palette-import -b" -- "$tool" palette-import sunset.pal -b
keeps murvo.exe.~3~ ../backups-exe.orig "palette-import -b"
cp -p ../backups-exe.orig murvo.exe
expect 0 "VERSION_CONTROL=never" -- env VERSION_CONTROL=never SIMPLE_BACKUP_SUFFIX=.old \
  "$tool" palette-import sunset.pal -b
keeps murvo.exe.old ../backups-exe.orig "VERSION_CONTROL=never"
cp -p murvoed.cfg ../backups-cfg.orig
"$tool" cfg-decode murvoed.cfg -o fields.csv || fail "cfg-decode for the backups"
expect 0 "--suffix alone asks for a backup" -- "$tool" cfg-encode fields.csv -o murvoed.cfg --suffix=.orig
keeps murvoed.cfg.orig ../backups-cfg.orig "--suffix alone asks for a backup"
expect 0 "--backup=none" -- "$tool" cfg-encode fields.csv -o murvoed.cfg --backup=none --suffix=.none
[ -e murvoed.cfg.none ] && fail "--backup=none makes no backup"
expect 0 "demo -b over itself" -- "$tool" demo . -b --force
[ -e grey.pal~ ] || fail "demo -b: no grey.pal~"
# A backup that cannot be made (its name is a directory) stops the command first.
rm -f murvo.dat~ && mkdir murvo.dat~ && cp -p murvo.dat ../backups-dat.now
expect 1 "failed backup" -- "$tool" blood 304 --backup=simple
contains "$err" "murvo.dat: cannot make the backup murvo.dat~: Is a directory; nothing written" "failed backup"
same murvo.dat ../backups-dat.now "a failed backup changes nothing"
ls -A | grep -q '^\.' && fail "a failed backup leaves a temporary file: $(ls -A)"
for usage in "blood 1 --backup=bogus|invalid argument 'bogus' for 'backup type'" \
  "blood 1 --backup=n|ambiguous argument 'n' for 'backup type'" \
  "cfg-check -b|cfg-check: takes no --backup" "palette-show --suffix=.x|palette-show: takes no --suffix" \
  "blood 1 --suffix=a/b|a backup suffix must be a non-empty name without a slash"; do
  # shellcheck disable=SC2086  # the words are the arguments
  expect 2 "backup usage: ${usage%%|*}" -- "$tool" ${usage%%|*}
  contains "$err" "${usage#*|}" "backup usage: ${usage%%|*}"
done
expect 2 "VERSION_CONTROL=bogus" -- env VERSION_CONTROL=bogus "$tool" blood 1 -b
contains "$err" "invalid argument 'bogus' for '\$VERSION_CONTROL'" "VERSION_CONTROL=bogus"
cd ../game || exit 1
# ---- inputs that cost more than their size ----
# Problems are listed up to a screenful and then counted, however many lines cause them.
{ head -1 sheet.csv; yes 1 | head -n 100000; } > rows.csv
expect 1 "a sheet of bad rows" -- "$tool" weapons-import rows.csv
[ "$(wc -l < "$err")" -eq 22 ] || fail "a sheet of bad rows: $(wc -l < "$err") lines on standard error"
contains "$err" "rows.csv:2: 1 cells where the header has 27" "a sheet of bad rows"
contains "$err" "rows.csv: 99980 more problems not shown (100000 in all)" "a sheet of bad rows"
contains "$err" "100000 problems; nothing written to murvo.exe" "a sheet of bad rows"
# A line of delimiters is refused at a bound, not held as a cell a byte.
head -c 100000 /dev/zero | tr '\0' ',' > commas.csv
expect 1 "a line of commas to weapons-import" -- "$tool" weapons-import commas.csv
contains "$err" "commas.csv:1: more than 4096 cells in one line" "a line of commas to weapons-import"
expect 1 "a line of commas to cfg-encode" -- "$tool" cfg-encode commas.csv -o commas.cfg
contains "$err" "commas.csv:1: more than 4096 cells in one line" "a line of commas to cfg-encode"
# A file of blank lines is read line by line: its lines are never all held at once.
if [ "$sanitized" != 1 ]; then
  for palette in "GIMP Palette" "JASC-PAL\n0100\n256"; do
    { printf "$palette\n"; head -c 30000000 /dev/zero | tr '\0' '\n'; } > blank.txt
    (ulimit -v 150000; exec "$tool" palette-convert blank.txt --from "$([ "$palette" = "GIMP Palette" ] && echo gpl || echo jasc)" -o blank.pal) > "$out" 2> "$err"
    grep -q "out of memory" "$err" && fail "blank lines of $palette: $(cat "$err")"
    contains "$err" "blank.txt: " "blank lines of $palette"
  done
  rm blank.txt
fi
rm rows.csv commas.csv
# Text saved in another form than UTF-8 with LF or CR LF line ends is told as such.
iconv -f UTF-8 -t UTF-16 sheet.csv > utf16.csv
expect 1 "a UTF-16 sheet" -- "$tool" weapons-import utf16.csv
contains "$err" "utf16.csv:1: UTF-16 text; save the sheet as UTF-8" "a UTF-16 sheet"
"$tool" palette-export --format jasc -o saved_jasc.pal
"$tool" palette-export --format gpl -o saved.gpl
iconv -f UTF-8 -t UTF-16 saved_jasc.pal > utf16.pal
iconv -f UTF-8 -t UTF-16BE saved.gpl > utf16.gpl
tr -d '\n' < saved_jasc.pal > cr_only.pal
for palette in utf16.pal utf16.gpl cr_only.pal; do
  expect 1 "palette-show $palette" -- "$tool" palette-show "$palette"
done
contains "$err" 'cr_only.pal: a "JASC-PAL" palette whose lines end in a carriage return alone' "CR-only JASC"
expect 1 "UTF-16 JASC" -- "$tool" palette-convert utf16.pal -o utf16_back.pal
contains "$err" 'utf16.pal: a "JASC-PAL" palette in UTF-16 text' "UTF-16 JASC"
expect 1 "UTF-16 GIMP" -- "$tool" palette-convert utf16.gpl -o utf16_back.pal
contains "$err" 'utf16.gpl: a "GIMP Palette" palette in UTF-16 text' "UTF-16 GIMP"
rm utf16.csv utf16.pal utf16.gpl cr_only.pal saved.gpl

# ---- the tool's own files go by any name a file can have ----
# Only the game's files found by the editor's own names follow the editor's name rules.
mkdir back
"$tool" palette-convert sunset.pal --to jasc -o back/slash.pal  # other colours, another file
for name in 'my,palette.pal' 'a:b.pal' 'x[1].pal' '2024-01-01T10:00.pal' 'back\slash.pal'; do
  expect 0 "palette-export -o $name" -- "$tool" palette-export -o "$name"
  expect 0 "palette-convert $name" -- "$tool" palette-convert "$name" --to jasc -o "$work/logs/named.pal"
  same "$work/logs/named.pal" saved_jasc.pal "palette-convert $name"
  expect 0 "palette-import $name" -- "$tool" palette-import "$name" --dry-run
  contains "$out" "0 colours would change" "palette-import $name"
  rm "$name"
done
rm -r back saved_jasc.pal
for name in 'weapons,v2.csv' '2024-01-01T10:00.csv' 'x[1].csv'; do
  expect 0 "weapons-export -o $name" -- "$tool" weapons-export -o "$name"
  expect 0 "weapons-import $name" -- "$tool" weapons-import "$name"
  contains "$out" "no value changes" "weapons-import $name"
  rm "$name"
done
cp murvoed.cfg 'fields,1.cfg' && cp murvo.exe 'game:1.exe'
expect 0 "game files by option" -- "$tool" weapons-export --cfg 'fields,1.cfg' --exe 'game:1.exe' -o "$work/logs/named.csv"
same "$work/logs/named.csv" sheet.csv "game files by option"
expect 0 "cfg-decode of a name with a comma" -- "$tool" cfg-decode 'fields,1.cfg' -o 'fields,1.csv'
expect 0 "cfg-encode of a name with a comma" -- "$tool" cfg-encode 'fields,1.csv' -o "$work/logs/named.cfg"
same "$work/logs/named.cfg" murvoed.cfg "cfg-encode of a name with a comma"
rm 'fields,1.cfg' 'game:1.exe' 'fields,1.csv'
# ---- palettes of any format and size into the game ----
cp ../original.exe murvo.exe
"$tool" palette-export --format gpl -o before.gpl
printf 'GIMP Palette\nName: small\n#\n255 0 0 red\n0 255 0 green\n' > small.gpl
expect 0 "a 2-colour palette-import" -- "$tool" palette-import small.gpl
contains "$out" "small.gpl: 2 colours, colours 0 to 1; the game's colours 2 to 255 kept (254)" "a 2-colour palette-import"
contains "$out" "2 colours changed in murvo.exe" "a 2-colour palette-import"
"$tool" palette-export --format gpl -o after.gpl
diff <(tail -n +7 before.gpl) <(tail -n +7 after.gpl) > /dev/null || fail "a 2-colour palette changed more than 2 colours"
sed -n 5,6p after.gpl | tr -s ' \t' ' ' > two.txt
contains two.txt "255 0 0 Index 0" "a 2-colour palette-import"
contains two.txt "0 255 0 Index 1" "a 2-colour palette-import"
expect 0 "palette-convert still fills with black" -- "$tool" palette-convert small.gpl -o padded.pal
contains "$err" "small.gpl: note: 2 colours; colours 2 to 255 filled with black" "palette-convert still fills with black"
"$tool" palette-export --format vga -o game.vga
cp ../original.exe murvo.exe
expect 0 "palette-import of a VGA file" -- "$tool" palette-import game.vga --dry-run
contains "$out" "2 colours would change" "palette-import of a VGA file"
mv game.vga game.raw
expect 1 "palette-import of an untold VGA file" -- "$tool" palette-import game.raw
contains "$err" "say which with --from vga or --from act" "palette-import of an untold VGA file"
expect 0 "palette-import --from vga" -- "$tool" palette-import game.raw --from vga
contains "$out" "2 colours changed" "palette-import --from vga"
expect 0 "palette-import of a GIMP palette" -- "$tool" palette-import before.gpl
contains "$out" "2 colours changed" "palette-import of a GIMP palette"
same murvo.exe ../original.exe "the GIMP palette brings the game's colours back"
for name in out.aco out.txt out.jasc; do
  expect 2 "palette-convert -o $name" -- "$tool" palette-convert sunset.pal -o "$name"
  contains "$err" "palette-convert: $name: the extension names no palette format; name one with --to (riff, jasc, gpl, act, vga, png)" "palette-convert -o $name"
  [ -e "$name" ] && fail "palette-convert -o $name wrote it"
done
expect 2 "palette-export -o out.aco" -- "$tool" palette-export -o out.aco
contains "$err" "palette-export: out.aco: the extension names no palette format; name one with --format" "palette-export -o out.aco"
expect 0 "palette-convert -o out.txt --to jasc" -- "$tool" palette-convert sunset.pal -o out.txt --to jasc
head -1 out.txt | grep -q JASC-PAL || fail "palette-convert --to jasc: $(head -1 out.txt)"
rm before.gpl after.gpl two.txt small.gpl padded.pal game.raw out.txt

# ---- the demo never writes over a game ----
cd .. || exit 1
cp game/murvo.exe game_before.exe
expect 1 "demo over a game" -- "$tool" demo game
contains "$err" "game: holds murvo.exe, murvoed.cfg, murvo.dat, grey.pal, sunset.pal, seabed.pal already; the demo writes over none of them unless --force" "demo over a game"
same game/murvo.exe game_before.exe "a refused demo writes nothing"
mkdir real && cp game_before.exe real/MURVO.EXE
expect 1 "demo beside MURVO.EXE" -- "$tool" demo real
contains "$err" "real: holds MURVO.EXE already" "demo beside MURVO.EXE"
[ "$(ls real)" = "MURVO.EXE" ] || fail "a refused demo made files: $(ls real)"
expect 0 "demo --force" -- "$tool" demo real --force
[ -e real/murvo.exe ] && fail "demo --force made a second murvo.exe beside MURVO.EXE"
same real/MURVO.EXE "$work/game/murvo.exe" "demo --force writes the demo's game over MURVO.EXE"
rm -r real game_before.exe
cd game || exit 1

# ---- nothing is created from nothing ----
mkdir ../empty && cd ../empty || exit 1
expect 1 "missing inputs" -- "$tool" weapons-export
contains "$err" "murvoed.cfg: cannot open" "missing inputs"
[ -z "$(ls -A)" ] || fail "a failed export creates nothing: $(ls -A)"
# Every command's trouble ends with the status its help gives: 1, or 2 where 1 means more.
tried=""
while read -r command operands; do
  want=1
  "$tool" "$command" --help | tr -s ' \n' '  ' | grep -q '2 on trouble' && want=2
  # shellcheck disable=SC2086 # the operands are words
  expect "$want" "$command in trouble" -- "$tool" "$command" $operands
  tried="$tried $command"
done <<'TROUBLES'
blood
cfg-check
cfg-decode missing.cfg
cfg-encode missing.csv -o out.cfg
demo /dev/null/demo
palette-convert missing.gpl -o out.pal
palette-export -o out.pal
palette-import missing.gpl
palette-show
weapons-diff a.exe b.exe
weapons-export
weapons-import missing.csv
TROUBLES
listed=$("$tool" --help | awk '/^Commands/ { on = 1; next } /^$/ { on = 0 } on && /^  [a-z]/ { printf " %s", $1 }')
[ "$tried" = "$listed" ] || fail "the trouble table lists$tried, the help$listed"

[ "$failures" -eq 0 ] && echo "all CLI checks passed"
exit $((failures > 0))

#!/usr/bin/env bash
# murvoed-tool from the outside: exit statuses, messages, the files it leaves behind, and the
# round trips through the demo game files. Usage: tool_cli_test.sh TOOL TOOLS_SOURCE_DIR
set -u
tool=$1 sources=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-cli-XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
# Outside the directories under test, so that they hold only what the tool made.
mkdir "$work/logs"
out=$work/logs/out.txt err=$work/logs/err.txt

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect STATUS NAME -- COMMAND...: runs it with stdout and stderr in out.txt and err.txt.
expect() {
  local want=$1 name=$2
  shift 3
  "$@" >"$out" 2>"$err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit status $got, wanted $want; stderr: $(cat "$err")"
}
contains() {  # contains FILE TEXT NAME
  grep -qF -- "$2" "$1" || fail "$3: '$2' not in $1: $(cat "$1")"
}
same() {  # same A B NAME
  cmp -s "$1" "$2" || fail "$3: $1 and $2 differ"
}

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
expect 0 "version" -- "$tool" --version
contains "$out" "murvoed-tool" "version"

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

# Weapon 3's damage (line 4, column 4) from 40 to 41, and its clip size to 254.5.
awk -F, 'BEGIN { OFS = "," } NR == 4 { $4 = 41; $7 = 254.5 } { print }' sheet.csv > edited.csv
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

# ---- nothing is created from nothing ----
mkdir ../empty && cd ../empty || exit 1
expect 1 "missing inputs" -- "$tool" weapons-export
contains "$err" "murvoed.cfg: cannot open" "missing inputs"
[ -z "$(ls -A)" ] || fail "a failed export creates nothing: $(ls -A)"

[ "$failures" -eq 0 ] && echo "all CLI checks passed"
exit $((failures > 0))

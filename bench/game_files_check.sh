#!/bin/sh
# The benchmarks' game files must be laid out as a real set is: murvoed-tool cfg-check may
# find only that 254 entries are more than the editor holds (the benchmark's largest table,
# on purpose), never an overlap or any other fault.
#     bench/game_files_check.sh MURVOED_TOOL
set -eu
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$(dirname "$0")/make_game_files.py" "$dir"
"$tool" cfg-check "$dir/murvoed.cfg" "$dir/murvo.exe" >"$dir/findings" 2>&1 || true
if grep -v 'the editor holds' "$dir/findings" | grep -q .; then
  echo "cfg-check found faults in the benchmark's field file:" >&2
  cat "$dir/findings" >&2
  exit 1
fi

#!/usr/bin/env bash
# The Windows package: tools/windows_zip.sh WINDOWS_BUILD_DIR ZIP
# Both programs (stripped), the README, the LICENSE and the manuals as plain text (UTF-8), each
# with Windows' line ends so that Notepad shows it as written. The same sources give the same
# zip: every member is dated by the last commit, none carries extra attributes.
set -euo pipefail
build=$(realpath "$1")
zip_path=$(realpath -m "$2")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
name=$(basename "$zip_path" .zip)
mkdir "$stage/$name"

crlf() { sed 's/$/\r/' "$1" >"$2"; }
manual() {  # manual PAGE TEXT: a manual page as plain text, 80 columns
  groff -mandoc -Tutf8 -rLL=78n -P-c -P-b -P-u "$1" | sed 's/$/\r/' >"$2"
}

stamp_seconds=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 1577836800)
for program in murvoed murvoed-tool; do
  [ -e "$build/$program.exe" ] || continue
  # strip writes the time into a program's header unless SOURCE_DATE_EPOCH gives another.
  SOURCE_DATE_EPOCH=$stamp_seconds \
    x86_64-w64-mingw32-strip -o "$stage/$name/$program.exe" "$build/$program.exe"
done
[ -e "$stage/$name/murvoed.exe" ] || { echo "windows_zip: no murvoed.exe in $build" >&2; exit 1; }
crlf "$source_dir/README.md" "$stage/$name/README.txt"
crlf "$source_dir/LICENSE" "$stage/$name/LICENSE.txt"
manual "$source_dir/man/murvoed.1" "$stage/$name/murvoed.txt"
manual "$source_dir/man/murvoed-tool.1" "$stage/$name/murvoed-tool.txt"
manual "$source_dir/man/murvoed.cfg.5" "$stage/$name/murvoed.cfg.txt"

stamp=$(date -u -d "@$stamp_seconds" +%Y%m%d%H%M.%S)
TZ=UTC find "$stage/$name" -exec touch -t "$stamp" {} +
rm -f "$zip_path"
(cd "$stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -q "$zip_path" -@)
echo "windows_zip: $zip_path"
unzip -l "$zip_path" | sed -n '4,$p'

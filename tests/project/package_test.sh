#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR VERSION: builds the Debian package of BUILD_DIR as
# `make deb` does, unpacks it into a scratch root and runs both programs from there; checks
# that it holds exactly the files that an install puts in place, stripped (the debug
# information in murvoed-dbgsym), with its library dependencies computed, and that
# tools/uninstall.sh takes away exactly what was installed.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# ---- the package ----
if ! (cd "$scratch" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" \
        >"$scratch/cpack.log" 2>&1); then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: no single .deb: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
[[ $(basename "$deb") == murvoed_"$version"_*.deb ]] || fail "package file name $(basename "$deb")"

# Depends names the package of every shared library that a packaged binary loads (a binary
# linked static loads none, and needs none).
# The package unpacked into a scratch root once, for these checks and the ones below.
root=$scratch/root
dpkg -x "$deb" "$root"
depends=$(dpkg-deb -f "$deb" Depends)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for program in "$root"/usr/bin/*; do
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | sed -n '1s/:.*//p')
    [ -n "$owner" ] || fail "$(basename "$program") loads $library, which no package holds"
    [[ $depends == *"$owner"* ]] || fail "Depends ($depends) does not name $owner ($library)"
  done
done

# ---- both programs run from the scratch root ----
out=$("$root/usr/bin/murvoed" --version </dev/null 2>&1)
status=$?
[ $status -eq 0 ] || fail "murvoed --version: status $status"
[[ $out == "murvoed $version"$'\n'* ]] || fail "murvoed --version does not begin 'murvoed $version': $out"
[[ $out == *"License: MIT"* ]] || fail "murvoed --version names no licence: $out"
out=$("$root/usr/bin/murvoed-tool" --help 2>&1)
status=$?
[ $status -eq 0 ] || fail "murvoed-tool --help: status $status"
[[ $out == "Usage: murvoed-tool"* ]] || fail "murvoed-tool --help: $out"

# The demo from an installed copy: murvoed-tool writes the game files itself.
"$root/usr/bin/murvoed-tool" demo "$scratch/demo" >/dev/null 2>&1 ||
  fail "murvoed-tool demo from the unpacked package failed"
for file in murvo.exe murvoed.cfg murvo.dat; do
  [ -s "$scratch/demo/$file" ] || fail "murvoed-tool demo wrote no $file"
done

# Stripped, with the debug information in the dbgsym package under each binary's build ID.
debug_files=$(dpkg-deb -c "$scratch"/out/murvoed-dbgsym_"$version"_*.ddeb 2>/dev/null)
[ -n "$debug_files" ] || fail "no murvoed-dbgsym package"
for program in murvoed murvoed-tool; do
  description=$(file -b "$root/usr/bin/$program")
  [[ $description == *", stripped"* ]] || fail "$program is not stripped: $description"
  id=$(readelf -n "$root/usr/bin/$program" | sed -n 's/^ *Build ID: //p')
  [[ $debug_files == *"/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"* ]] ||
    fail "the dbgsym package has no debug file for $program (build ID $id)"
done
# An installed copy must not depend on the tree it was built from. (AddressSanitizer names
# each instrumented source file by its full path, so a sanitized build always does.)
if [ "${MURVO_SANITIZED:-0}" != 1 ] && grep -r -l -F -e "$source_dir" -e "$build_dir" "$root" >"$scratch/refs"; then
  fail "installed files name the source or build tree: $(cat "$scratch/refs")"
fi

# ---- the package holds exactly what an install puts in place ----
staged=$scratch/staged
DESTDIR=$staged cmake --install "$build_dir" --prefix /usr --strip >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
awk -v destdir="$staged" '{ print destdir $0 }' "$build_dir/install_manifest.txt" >"$scratch/manifest"
(cd "$staged" && find . ! -type d | sort) >"$scratch/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$scratch/packaged"
diff -u "$scratch/installed" "$scratch/packaged" >&2 ||
  fail "dpkg -c and the installed files differ (- installed only, + packaged only)"
for file in ./usr/bin/murvoed ./usr/bin/murvoed-tool \
            ./usr/share/man/man1/murvoed.1.gz ./usr/share/man/man1/murvoed-tool.1.gz \
            ./usr/share/man/man5/murvoed.cfg.5.gz \
            ./usr/share/doc/murvoed/README.md ./usr/share/doc/murvoed/LICENSE \
            ./usr/share/doc/murvoed/copyright \
            ./usr/share/doc/murvoed/demo/fields.csv ./usr/share/doc/murvoed/demo/weapons.csv \
            ./usr/share/bash-completion/completions/murvoed-tool; do
  grep -q -x -F -e "$file" "$scratch/packaged" || fail "$file is not in the package"
done
grep -q "MIT License" "$root/usr/share/doc/murvoed/LICENSE" || fail "LICENSE is not the MIT licence"
grep -q "^License: Expat$" "$root/usr/share/doc/murvoed/copyright" ||
  fail "copyright does not name the licence"
for page in murvoed.1 murvoed-tool.1 murvoed.cfg.5; do
  installed=$root/usr/share/man/man${page##*.}/$page.gz
  zcat "$installed" | cmp -s - "$source_dir/man/$page" || fail "$page.gz is not man/$page"
  warnings=$(MANWIDTH=80 man --warnings=w -l "$installed" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.gz warns: $warnings"
done

# ---- uninstall: exactly the installed files, nothing beside them ----
echo keep >"$staged/usr/bin/not-ours"
mkdir -p "$staged/usr/share/doc/other" && echo keep >"$staged/usr/share/doc/other/README"
if "$source_dir/tools/uninstall.sh" "$scratch/manifest" /usr >/dev/null 2>&1; then
  fail "uninstall.sh followed a manifest of an install elsewhere"
fi
[ -f "$staged/usr/bin/murvoed" ] || fail "a refused uninstall removed files"
"$source_dir/tools/uninstall.sh" "$scratch/manifest" "$staged/usr" >"$scratch/uninstall.log" ||
  fail "uninstall.sh failed: $(cat "$scratch/uninstall.log")"
left=$(cd "$staged" && find . ! -type d | sort | tr '\n' ' ')
[ "$left" = "./usr/bin/not-ours ./usr/share/doc/other/README " ] || fail "after uninstall: $left"
[ ! -e "$staged/usr/share/doc/murvoed" ] || fail "share/doc/murvoed is left after uninstall"

[ "$failures" -eq 0 ] && echo "package: all checks passed"
[ "$failures" -eq 0 ]

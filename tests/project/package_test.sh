#!/usr/bin/env bash
# package_test.sh SOURCE_DIR VERSION: builds the Debian packages with `make deb` twice, in two
# build directories at different paths, and compares them byte for byte; runs lintian on
# them; unpacks them into a scratch root and runs both programs from there; checks that the
# package holds exactly the files that an install puts in place, stripped (the debug
# information in murvoed-dbgsym, whose md5sums check its files), linked against the shared
# libraries with their packages in Depends, hardened, and that tools/uninstall.sh takes away
# exactly what was installed.
set -u
source_dir=$(cd "$1" && pwd)
version=$2
source "$(dirname "$0")/project_harness.sh"
# SOURCE_DATE_EPOCH is left for the Makefile to take from the last commit.
ph_own_make SOURCE_DATE_EPOCH

# ---- the packages, built twice ----
builds=("$scratch/one/build-deb" "$scratch/two/a/longer/path/build-deb")
for build in "${builds[@]}"; do
  if ! (cd "$source_dir" && make deb DEB_BUILD_DIR="$build" JOBS=2) >"$scratch/make.log" 2>&1; then
    tail -30 "$scratch/make.log" >&2
    echo "FAIL: make deb could not build the packages in $build" >&2
    exit 1
  fi
done
build_dir=${builds[0]}
out=$build_dir/package
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: no single .deb: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
ddeb=$out/murvoed-dbgsym_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).ddeb
[[ $(basename "$deb") == murvoed_"$version"_*.deb ]] || fail "package file name $(basename "$deb")"
[ -f "$ddeb" ] || fail "no $(basename "$ddeb")"

# Two builds of one commit give the same bytes, whatever the build directory.
for package in "$deb" "$ddeb"; do
  again=${builds[1]}/package/$(basename "$package")
  if ! cmp -s "$package" "$again"; then
    fail "$(basename "$package") differs between two builds of one commit"
    diff <(dpkg-deb -c "$package"; dpkg-deb -I "$package") \
         <(dpkg-deb -c "$again"; dpkg-deb -I "$again") >&2
  fi
done
# Its times are the last commit's (where the source is a repository of its own).
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
  commit_time=$(TZ=UTC git -C "$source_dir" log -1 --date=format-local:'%Y-%m-%d %H:%M' --format=%cd)
  times=$(TZ=UTC dpkg-deb -c "$deb" | awk '{print $4 " " $5}' | sort -u)
  [ "$times" = "$commit_time" ] || fail "the package's times are not the last commit's ($commit_time): $times"
fi

# ---- lintian, as a packager runs it ----
# Every tag that lintian still reports, with the reason it stays. Any other tag fails the
# test, and so does one of these that lintian no longer reports, so that the list stays true.
declare -A kept=(
  ["murvoed: malformed-contact Maintainer the"]="the maintainer is the MurvoEd team, which has no address; none is invented"
  ["murvoed-dbgsym: malformed-contact Maintainer the"]="the same maintainer field"
  ['murvoed: syntax-error-in-debian-changelog "not a Debian changelog" [usr/share/doc/murvoed/changelog.gz:1]']="the changelog is the project's CHANGELOG; a Debian changelog needs a maintainer's address in every entry"
  ["murvoed: extra-license-file [usr/share/doc/murvoed/LICENSE]"]="make install puts the licence beside the README, where no copyright file is read, and the package holds exactly what the install does"
  ["murvoed-dbgsym: cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package"]="lintian checks the link only among the packages of one source build; it names murvoed, on which the package depends at its own version"
)
# Tags that come and go with the binary's layout: allowed, not required.
declare -A may_appear=(
  ["murvoed: spelling-error-in-binary execue execute [usr/bin/murvoed-tool]"]="no such word in the program: the compiler copies short texts from blocks of constant data without terminators, and the end of one block ('... of a game exec') runs into the next; whether lintian sees it depends on how the texts are laid out"
)
lintian --fail-on none -EvIL +pedantic "$deb" "$ddeb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian could not check the packages"; }
sed -n 's/^[EWIPXOC]: //p' "$scratch/lintian.log" | sort -u >"$scratch/tags"
while IFS= read -r tag; do
  [ -n "${kept[$tag]+set}" ] || [ -n "${may_appear[$tag]+set}" ] || fail "lintian: $tag"
done <"$scratch/tags"
for tag in "${!kept[@]}"; do
  grep -q -x -F -e "$tag" "$scratch/tags" || fail "lintian no longer reports '$tag': take it off the list"
done

# Depends names the package of every shared library that a packaged binary loads.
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

# Linked as a distribution links: against the shared libraries, bound at start (-z now),
# with the checked variants of the C library's functions (_FORTIFY_SOURCE).
for program in murvoed murvoed-tool; do
  binary=$root/usr/bin/$program
  [[ $(file -b "$binary") == *"dynamically linked"* ]] || fail "$program is not linked dynamically"
  readelf -d "$binary" | grep -q 'FLAGS.*BIND_NOW' || fail "$program is not bound at start"
  readelf -W --dyn-syms "$binary" | grep -q -E '__[a-z]+_chk@' || fail "$program has no fortified calls"
done
for library in libncursesw6 libtinfo6 libpng16-16 libstdc++6 libc6; do
  [[ $depends == *"$library "* ]] || fail "Depends ($depends) does not name $library"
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
debug_files=$(dpkg-deb -c "$ddeb" 2>/dev/null)
[ -n "$debug_files" ] || fail "no murvoed-dbgsym package"
for program in murvoed murvoed-tool; do
  description=$(file -b "$root/usr/bin/$program")
  [[ $description == *", stripped"* ]] || fail "$program is not stripped: $description"
  id=$(readelf -n "$root/usr/bin/$program" | sed -n 's/^ *Build ID: //p')
  [[ $debug_files == *"/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"* ]] ||
    fail "the dbgsym package has no debug file for $program (build ID $id)"
done
# What dpkg --verify checks by: each package's md5sums name every file it holds, by its
# installed path, with its checksum. The debug package's documentation is murvoed's, through
# a link, as its dependency on murvoed allows.
dpkg -x "$ddeb" "$root"
for package in "$deb" "$ddeb"; do
  name=$(dpkg-deb -f "$package" Package)
  dpkg-deb -e "$package" "$scratch/control-$name"
  listed=$(awk '{print $2}' "$scratch/control-$name/md5sums" | sort)
  held=$(dpkg-deb -c "$package" | awk '$1 ~ /^-/ {sub(/^\.\//, "", $6); print $6}' | sort)
  [ "$listed" = "$held" ] || fail "$name: md5sums lists ($listed), the package holds ($held)"
  (cd "$root" && md5sum --quiet -c "$scratch/control-$name/md5sums") >&2 ||
    fail "$name: its files do not match its md5sums"
done
# dpkg --verify itself, on both packages installed into a dpkg root of their own (their
# dependencies are outside it): clean, then naming a file of each that has changed.
dpkg_root=$scratch/dpkg-root
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates"
touch "$dpkg_root/var/lib/dpkg/status"
if dpkg --root="$dpkg_root" --log=/dev/null --force-depends,not-root -i "$deb" "$ddeb" \
     >"$scratch/dpkg.log" 2>&1; then
  verified=$(dpkg --root="$dpkg_root" --verify murvoed murvoed-dbgsym 2>&1)
  [ -z "$verified" ] || fail "dpkg --verify of the installed packages: $verified"
  changed=(usr/bin/murvoed "$(cd "$dpkg_root" && find usr/lib/debug -name '*.debug' | head -1)")
  for file in "${changed[@]}"; do
    printf 'X' | dd of="$dpkg_root/$file" bs=1 seek=4096 conv=notrunc status=none
  done
  verified=$(dpkg --root="$dpkg_root" --verify murvoed murvoed-dbgsym 2>&1)
  for file in "${changed[@]}"; do
    [[ $verified == *"5"*" /$file"* ]] || fail "dpkg --verify does not see /$file changed: $verified"
  done
else
  cat "$scratch/dpkg.log" >&2
  fail "dpkg could not install the packages into a root of their own"
fi
[ "$(readlink "$root/usr/share/doc/murvoed-dbgsym")" = murvoed ] ||
  fail "usr/share/doc/murvoed-dbgsym is not a link to murvoed"
grep -q "^License: Expat$" "$root/usr/share/doc/murvoed-dbgsym/copyright" ||
  fail "murvoed-dbgsym has no copyright file"

# An installed copy must not depend on the tree it was built from.
if grep -r -l -F -e "$source_dir" -e "$build_dir" "$root" >"$scratch/refs"; then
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
            ./usr/share/doc/murvoed/copyright ./usr/share/doc/murvoed/changelog.gz \
            ./usr/share/doc/murvoed/demo/fields.csv ./usr/share/doc/murvoed/demo/weapons.csv \
            ./usr/share/bash-completion/completions/murvoed-tool; do
  grep -q -x -F -e "$file" "$scratch/packaged" || fail "$file is not in the package"
done
grep -q "MIT License" "$root/usr/share/doc/murvoed/LICENSE" || fail "LICENSE is not the MIT licence"
grep -q "^License: Expat$" "$root/usr/share/doc/murvoed/copyright" ||
  fail "copyright does not name the licence"
# The changelog is CHANGELOG, its newest entry the release packaged.
zcat "$root/usr/share/doc/murvoed/changelog.gz" | cmp -s - "$source_dir/CHANGELOG" ||
  fail "changelog.gz is not CHANGELOG"
newest=$(grep -m 1 -E '^[0-9]+\.[0-9]+' "$source_dir/CHANGELOG")
[ "$newest" = "$version" ] || fail "the newest entry of CHANGELOG is '$newest', not $version"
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

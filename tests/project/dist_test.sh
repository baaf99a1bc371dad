#!/usr/bin/env bash
# dist_test.sh SOURCE_DIR VERSION: `make dist` writes murvoed-VERSION.tar.gz, the same bytes
# each time and from a clone with uncommitted changes, holding exactly the committed tree;
# unpacked, it builds and installs with `make` and `make install` and the build packages
# alone, without git, and `make deb` there gives the same packages as in the commit's tree.
set -u
source_dir=$(cd "$1" && pwd)
version=$2
source "$(dirname "$0")/project_harness.sh"
ph_own_make SOURCE_DATE_EPOCH
name=murvoed-$version
dist() { # dist TREE BUILD_DIR: make dist in TREE, its log in BUILD_DIR.log
  mkdir -p "$2"
  (cd "$1" && make dist BUILD_DIR="$2") >"$2.log" 2>&1 ||
    { cat "$2.log" >&2; echo "FAIL: make dist in $1 failed" >&2; exit 1; }
  [ -f "$2/$name.tar.gz" ] || { echo "FAIL: make dist wrote no $2/$name.tar.gz" >&2; exit 1; }
}

# The same bytes twice, and from a clone whose work tree has changed: the commit alone counts.
dist "$source_dir" "$scratch/a"
dist "$source_dir" "$scratch/b"
tarball=$scratch/a/$name.tar.gz
cmp -s "$tarball" "$scratch/b/$name.tar.gz" || fail "two runs of make dist differ"
git clone -q "$source_dir" "$scratch/clone"
git -C "$scratch/clone" checkout -q "$(git -C "$source_dir" rev-parse HEAD)"
# The packages of the commit's tree, for the packages built from the tarball to be compared with.
(cd "$scratch/clone" && make deb DEB_BUILD_DIR="$scratch/clone-deb" JOBS=2) >"$scratch/deb.log" 2>&1 ||
  { tail -30 "$scratch/deb.log" >&2; fail "make deb in a clone failed"; }
echo "not committed" >>"$scratch/clone/README.md"
echo "not committed" >"$scratch/clone/untracked.txt"
dist "$scratch/clone" "$scratch/c"
cmp -s "$tarball" "$scratch/c/$name.tar.gz" || fail "make dist of a changed work tree differs"
grep -q "uncommitted changes are not in the tarball" "$scratch/c.log" ||
  fail "make dist said nothing of the uncommitted changes: $(cat "$scratch/c.log")"

# Exactly the committed tree: the same paths, modes and contents, under murvoed-VERSION/.
tar -xzf "$tarball" -C "$scratch"
tree=$scratch/$name
[ -d "$tree" ] || fail "the tarball does not unpack into $name/"
git -C "$source_dir" ls-tree -r HEAD | awk '{print $1, $3, substr($0, index($0, "\t") + 1)}' |
  sort >"$scratch/committed"
(cd "$tree" && find . ! -type d | sed 's|^\./||' | while IFS= read -r path; do
  mode=100644
  [ -x "$path" ] && mode=100755
  echo "$mode $(git hash-object --no-filters "$path") $path"
done) | sort >"$scratch/unpacked"
diff -u "$scratch/committed" "$scratch/unpacked" >&2 ||
  fail "the tarball is not the committed tree (- committed only, + in the tarball only)"

# Built and installed from the unpacked tree with the build packages alone: no GoogleTest,
# and no git (a git that fails stands before the real one).
mkdir -p "$scratch/no-git"
printf '#!/bin/sh\necho "git is not to be used here" >&2\nexit 1\n' >"$scratch/no-git/git"
chmod +x "$scratch/no-git/git"
stage=$scratch/stage
if (cd "$tree" && PATH=$scratch/no-git:$PATH make JOBS=2 \
      CMAKE_EXTRA=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON &&
    PATH=$scratch/no-git:$PATH make install DESTDIR="$stage" PREFIX=/usr) \
    >"$scratch/build.log" 2>&1; then
  ! grep -q "git is not to be used here" "$scratch/build.log" || fail "the build from the tarball ran git"
  out=$("$stage/usr/bin/murvoed" --version </dev/null 2>&1)
  [[ $out == "murvoed $version"$'\n'* ]] || fail "murvoed --version from the tarball's build: $out"
  "$stage/usr/bin/murvoed-tool" --help >/dev/null 2>&1 || fail "murvoed-tool from the tarball's build fails"
  zcat "$stage/usr/share/doc/murvoed/changelog.gz" | cmp -s - "$tree/CHANGELOG" ||
    fail "the tarball's build installs no changelog"
else
  tail -30 "$scratch/build.log" >&2
  fail "make and make install from the unpacked tarball failed"
fi
# Packages built from the tarball, without git, are the same bytes as those of the commit.
if (cd "$tree" && PATH=$scratch/no-git:$PATH make deb DEB_BUILD_DIR="$scratch/tarball-deb" JOBS=2) \
     >"$scratch/deb.log" 2>&1; then
  for package in "$scratch"/clone-deb/package/*.*deb; do
    cmp -s "$package" "$scratch/tarball-deb/package/$(basename "$package")" ||
      fail "$(basename "$package") from the tarball differs from that of the commit's tree"
  done
else
  tail -30 "$scratch/deb.log" >&2
  fail "make deb from the unpacked tarball failed"
fi
# A package built from the tarball takes its times from its files: the commit's time.
# shellcheck disable=SC2016 # a make variable, for make to expand
epoch=$(cd "$tree" && PATH=$scratch/no-git:$PATH make -s \
  --eval 'print-epoch: ; @echo $(SOURCE_DATE_EPOCH)' print-epoch)
[ "$epoch" = "$(git -C "$source_dir" log -1 --format=%ct)" ] ||
  fail "SOURCE_DATE_EPOCH in the unpacked tarball is '$epoch', not the commit's time"

[ "$failures" -eq 0 ] && echo "make dist: all checks passed"
[ "$failures" -eq 0 ]

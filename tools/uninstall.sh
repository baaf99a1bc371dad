#!/usr/bin/env bash
# tools/uninstall.sh LIST DEST: removes the files that the last `make install` wrote, as
# LIST names them (cmake's install manifest with DESTDIR in front), and the program's own
# documentation directory once it is empty. Shared directories (bin, share/man/man1...) stay.
# DEST is where this uninstall was asked to look ($DESTDIR$PREFIX): a list of an install to
# anywhere else is refused rather than followed, so that no file outside DEST is removed.
set -u
manifest=$1
dest=${2%/}

if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest not found: nothing was installed from this build directory" >&2
  exit 1
fi

files=()
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  case "$file" in
    "$dest"/*) files+=("$file") ;;
    *)
      echo "uninstall: the last install went elsewhere ($file is not under $dest);" \
           "give the PREFIX and DESTDIR it was made with" >&2
      exit 1
      ;;
  esac
done <"$manifest"

status=0
directories=()
for file in "${files[@]}"; do
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file" && echo "removed $file" || status=1
  fi
  directories+=("$(dirname -- "$file")")
done

# The documentation directory belongs to this program alone; the deepest go first.
while IFS= read -r directory; do
  case "$directory" in
    */doc/murvoed | */doc/murvoed/*) rmdir -- "$directory" 2>/dev/null && echo "removed $directory/" ;;
  esac
done < <(printf '%s\n' "${directories[@]}" | sort -u -r)
exit $status

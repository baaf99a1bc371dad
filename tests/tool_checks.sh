# shellcheck shell=bash
# The checks that murvoed-tool's command-line tests share. The caller names the files a
# command's output goes to in `out` and `err`.

failures=0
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

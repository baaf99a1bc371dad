#!/usr/bin/env bash
# documentation_test.sh TOOL MURVOED SOURCE_DIR: every example of the README (its blocks that
# open with ```sh example) and of the manual pages (their .EX blocks) runs as pasted, each in
# a fresh directory of the demo's game files (or, where it writes the demo itself, in an
# empty home); and the README's list of test packages is the one tools/prereqs.sh installs.
set -u
tool=$(realpath "$1") editor=$(realpath "$2") source_dir=$(cd "$3" && pwd)
source "$(dirname "$0")/project_harness.sh"

# The programs under the names the examples use.
mkdir "$scratch/bin"
ln -s "$tool" "$scratch/bin/murvoed-tool"
ln -s "$editor" "$scratch/bin/murvoed"

python3 - "$source_dir" "$scratch/examples" <<'PY' || fail "the examples could not be read"
import os, re, sys
source, out = sys.argv[1], sys.argv[2]
os.makedirs(out)
blocks = []
with open(os.path.join(source, "README.md")) as readme:
    lines = readme.read().split("\n")
inside = None
for number, line in enumerate(lines, 1):
    if inside is None and line == "```sh example":
        inside, start, body = [], number, []
    elif inside is not None and line == "```":
        blocks.append((f"README.md:{start}", "\n".join(body)))
        inside = None
    elif inside is not None:
        body.append(line)
# groff's escapes as the reader sees them printed.
unescape = [("\\-", "-"), ("\\e", "\\"), ("\\(ti", "~"), ("\\(aq", "'"), ("\\&", "")]
for page in sorted(os.listdir(os.path.join(source, "man"))):
    with open(os.path.join(source, "man", page)) as manual:
        text = manual.read().split("\n")
    body = None
    for number, line in enumerate(text, 1):
        if line == ".EX":
            body, start = [], number
        elif line == ".EE" and body is not None:
            code = "\n".join(body)
            for escape, plain in unescape:
                code = code.replace(escape, plain)
            blocks.append((f"man/{page}:{start}", code))
            body = None
        elif body is not None:
            body.append(line)
for index, (where, code) in enumerate(blocks):
    with open(os.path.join(out, f"{index:02d}.sh"), "w") as script:
        script.write(f"# {where}\n{code}\n")
PY

count=0
for example in "$scratch"/examples/*.sh; do
  [ -e "$example" ] || break
  count=$((count + 1))
  where=$(head -n 1 "$example" | cut -c3-)
  home=$scratch/home-$count
  mkdir "$home"
  if grep -q 'murvoed-tool demo' "$example"; then
    start=$home
  else
    start=$home/murvo-demo
    "$tool" demo "$start" >/dev/null || { fail "$where: the demo could not be written"; continue; }
  fi
  (cd "$start" && HOME=$home PATH="$scratch/bin:$PATH" timeout 60 bash -e -o pipefail "$example") \
    </dev/null >"$scratch/log" 2>&1 ||
    fail "$where: the example fails when pasted:"$'\n'"$(sed 1d "$example")"$'\n'"---- it says:"$'\n'"$(tail -n 5 "$scratch/log")"
done
[ "$count" -ge 8 ] || fail "only $count examples found: are the README's marked \`\`\`sh example?"

# The packages `make test` needs, as the README lists them and as prereqs.sh installs them.
readme_packages=$(tr '\n' ' ' <"$source_dir/README.md" |
  sed -n 's/.*`make test` also needs \([^.]*\)\..*/\1/p' | sed 's/,//g; s/ and / /g' |
  tr -s ' ' '\n' | sed '/^$/d' | sort)
prereqs_packages=$(bash -c 'source <(sed -n "/^build_packages=/,/^$/p" "$1")
  printf "%s\n" "${test_packages[@]}"' _ "$source_dir/tools/prereqs.sh" | sort)
[ -n "$readme_packages" ] || fail "README.md: no list after \"\`make test\` also needs\""
[ "$readme_packages" = "$prereqs_packages" ] ||
  fail "README's test packages differ from tools/prereqs.sh's (< README, > prereqs.sh):"$'\n'"$(diff <(echo "$readme_packages") <(echo "$prereqs_packages") | grep '^[<>]')"

[ "$failures" -eq 0 ] && echo "documentation: $count examples run, package list matches"
[ "$failures" -eq 0 ]

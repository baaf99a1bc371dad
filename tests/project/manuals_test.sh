#!/usr/bin/env bash
# manuals_test.sh TOOL SOURCE_DIR: the manual pages format without a single warning, and every
# command and long option that `murvoed-tool --help` prints is in its manual and in its bash
# completion, which completes them as a user types and lists no command or palette format
# that the tool does not have.
set -u
tool=$1
source_dir=$(cd "$2" && pwd)
manuals=("$source_dir/man/murvoed.1" "$source_dir/man/murvoed-tool.1" "$source_dir/man/murvoed.cfg.5")
completion=$source_dir/tools/completion/murvoed-tool.bash
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# groff -ww turns on every warning; -z formats without output, so only warnings are printed.
for manual in "${manuals[@]}"; do
  warnings=$(groff -ww -z -man -Tutf8 "$manual" 2>&1)
  [ -z "$warnings" ] || fail "$manual: groff warns:"$'\n'"$warnings"
done

# The sections man-pages(7) names stand in its order, SEE ALSO last, and .TH carries a full
# date (YYYY-MM-DD). Sections of a page's own may stand between them.
order=("NAME" "SYNOPSIS" "CONFIGURATION" "DESCRIPTION" "OPTIONS" "EXIT STATUS" "RETURN VALUE"
  "ERRORS" "ENVIRONMENT" "FILES" "ATTRIBUTES" "VERSIONS" "STANDARDS" "HISTORY" "NOTES" "CAVEATS"
  "BUGS" "EXAMPLES" "AUTHORS" "REPORTING BUGS" "COPYRIGHT" "SEE ALSO")
for manual in "${manuals[@]}"; do
  name=${manual##*/}
  grep -q -E '^\.TH [^ ]+ [1-8] "?[0-9]{4}-[0-9]{2}-[0-9]{2}"? ' "$manual" ||
    fail "$name: .TH has no full date: $(grep '^\.TH' "$manual")"
  [ "$(grep '^\.SH' "$manual" | tail -n 1)" = ".SH SEE ALSO" ] || fail "$name: SEE ALSO is not last"
  last=-1
  while IFS= read -r heading; do
    heading=${heading#.SH }
    heading=${heading//\"/}
    for i in "${!order[@]}"; do
      [ "${order[i]}" = "$heading" ] || continue
      [ "$i" -gt "$last" ] || fail "$name: $heading stands after a section that man-pages(7) puts behind it"
      last=$i
    done
  done < <(grep '^\.SH' "$manual")
done

# murvoed.cfg(5) gives the layouts' numbers as the code's one home of each fact holds them.
formats_manual=$(groff -man -Tascii -P-cbou "$source_dir/man/murvoed.cfg.5" 2>/dev/null | tr -s ' \n' '  ')
for fact in layouts/palette_block.hpp:kPaletteBlockPosition layouts/palette_block.hpp:kPaletteEntriesPosition \
            layouts/blood_amount_layout.hpp:kBloodAmountPosition weapons/files/field_table.hpp:kCountBytePosition \
            weapons/files/field_table.hpp:kMostFields weapons/files/weapon_table.hpp:kNameRecordBase \
            weapons/files/weapon_table.hpp:kNameRecordSize weapons/files/weapon_table.hpp:kWeaponCount; do
  value=$(sed -n "s/.*${fact#*:} = \([0-9]*\);.*/\1/p" "$source_dir/${fact%%:*}")
  [ -n "$value" ] || { fail "${fact#*:} not found in ${fact%%:*}"; continue; }
  grep -q -w -e "$value" <<<"$formats_manual" || fail "murvoed.cfg(5) does not give ${fact#*:} ($value)"
done

# The manual as a reader sees it, plain ASCII without overstrikes.
tool_manual=$(groff -man -Tascii -P-cbou "$source_dir/man/murvoed-tool.1" 2>/dev/null)

help=$("$tool" --help) || fail "murvoed-tool --help failed"
# The commands are the first words of the indented lines after "Commands" (the heading may
# go on with a note).
commands=$(printf '%s\n' "$help" | sed -n '/^Commands/,/^$/{/^  [a-z]/{s/^  \([a-z0-9-]*\).*/\1/;p}}')
options=$(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
[ -n "$commands" ] || fail "no commands found in murvoed-tool --help"
[ -n "$options" ] || fail "no long options found in murvoed-tool --help"

for word in $commands $options; do
  grep -q -w -e "$word" "$completion" || fail "$word is missing from $completion"
  printf '%s\n' "$tool_manual" | grep -q -w -e "$word" || fail "$word is missing from murvoed-tool(1)"
done

# The other way round: the completion offers no command and no palette format that the tool
# does not have. Its lists are the tool's tables as --help prints them (the formats are the
# --from line's).
listed() {
  # listed NAME: the words of the completion's `local NAME="..."`, sorted, one a line.
  awk -v start="local $1=\"" '
    index($0, start) { on = 1; $0 = substr($0, index($0, start) + length(start)) }
    on && index($0, "\"") { print substr($0, 1, index($0, "\"") - 1); on = 0; next }
    on { print }' "$completion" | tr -s ' ' '\n' | sed '/^$/d' | sort
}
help_formats=$(printf '%s\n' "$help" | sed -n 's/.*--from=FMT .*(\([a-z0-9 ]*\)).*/\1/p' | tr ' ' '\n' | sort)
[ -n "$help_formats" ] || fail "no palette formats found in the --from line of murvoed-tool --help"
# shellcheck disable=SC2086
[ "$(listed commands)" = "$(printf '%s\n' $commands | sort)" ] ||
  fail "the completion's commands are not the tool's: $(listed commands | tr '\n' ' ')"
[ "$(listed formats)" = "$help_formats" ] ||
  fail "the completion's palette formats are not the tool's: $(listed formats | tr '\n' ' ')"

# The completion as bash runs it: COMP_WORDS is what the user typed, the cursor on the last.
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -r "$bash_completion" ]; then
  fail "$bash_completion not found (tools/prereqs.sh --tests installs bash-completion)"
else
  offers() {
    # offers "LINE": the completions of LINE, a line each, as typed up to the cursor (a
    # trailing blank starts a new, empty word). As in bash, "=" is a word of its own in
    # COMP_WORDS.
    local typed=$1 words
    read -r -a words <<<"${typed//=/ = }"
    [[ $typed == *" " ]] && words+=("")
    (cd "$scratch" && bash -c '
      source "$1"; source "$2"; COMP_LINE=$3; shift 3
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_POINT=${#COMP_LINE}
      _murvoed_tool murvoed-tool "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
      printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_completion" "$completion" "$typed" "${words[@]}")
  }
  completes() {
    # completes "LINE" EXPECTED...: every EXPECTED word is among the completions of LINE.
    local typed=$1
    shift
    local got
    got=$(offers "$typed")
    local want
    for want in "$@"; do
      printf '%s\n' "$got" | grep -q -x -e "$want" ||
        fail "'$typed<Tab>' does not offer $want (offers: ${got//$'\n'/ })"
    done
  }
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  touch "$scratch/sheet.csv"
  mkdir "$scratch/games"
  # shellcheck disable=SC2086
  completes "murvoed-tool " $commands
  completes "murvoed-tool weapons-import sh" sheet.csv
  completes "murvoed-tool demo g" games
  completes "murvoed-tool palette-convert in.gpl --to " riff jasc gpl act vga png exe
  completes "murvoed-tool palette-convert in.gpl --from=g" gpl
  completes "murvoed-tool blood 300 --backup=nu" numbered
  completes "murvoed-tool weapons-import sheet.csv --b" --backup
  # Each command's own help names the options it takes (-o is --output, -C --directory; the
  # usage line may wrap), and the completion offers exactly those and --help.
  for command in $commands; do
    command_help=$("$tool" "$command" --help 2>/dev/null | tr -s ' \n' '  ')
    taken=$({
      grep -o -- '--[a-z][a-z0-9-]*' <<<"$command_help"
      grep -q -E -- '(^|[ [])-o ' <<<"$command_help" && echo --output
      grep -q -E -- '(^|[ [])-C DIR' <<<"$command_help" && echo --directory
      echo --help
    } | sort -u)
    for option in $taken; do
      completes "murvoed-tool $command --" "$option"
    done
    for offered in $(offers "murvoed-tool $command --"); do
      grep -q -x -e "$offered" <<<"$taken" ||
        fail "'murvoed-tool $command --<Tab>' offers $offered, which $command does not take"
    done
  done
fi

[ "$failures" -eq 0 ] && echo "manuals and completion: all checks passed"
[ "$failures" -eq 0 ]

# shellcheck shell=bash disable=SC2207
# bash completion for murvoed-tool: its commands, their options, and file names where a
# command takes them. Installed as share/bash-completion/completions/murvoed-tool.

_murvoed_tool() {
  local cur prev words cword
  _init_completion -s || return

  local commands="cfg-decode cfg-encode cfg-check weapons-export weapons-import
    weapons-diff blood palette-export palette-import palette-convert palette-show demo"
  local formats="riff jasc gpl act vga png exe"
  local general="--help --version --output --dry-run --force --cfg --exe -C --format
    --from --to --first-256"

  case $prev in
    -o | --output | --cfg | --exe)
      _filedir
      return
      ;;
    -C)
      _filedir -d
      return
      ;;
    --format | --from | --to)
      COMPREPLY=($(compgen -W "$formats" -- "$cur"))
      return
      ;;
  esac
  # --option=value: _init_completion -s has split it, and the value was completed above.
  # shellcheck disable=SC2154
  $split && return

  # The command is the first word that is neither an option nor an option's argument.
  local command="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -o | --output | --cfg | --exe | -C | --format | --from | --to) ((i++)) ;;
      -*) ;;
      *)
        command=${words[i]}
        break
        ;;
    esac
  done

  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "--help --version -C --cfg --exe" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return
  fi

  if [[ $cur == -* ]]; then
    local options="--help --cfg --exe -C"
    case $command in
      cfg-decode | cfg-encode | weapons-export) options+=" --output" ;;
      weapons-import) options+=" --dry-run --force" ;;
      palette-import) options+=" --dry-run" ;;
      palette-export) options+=" --output --format" ;;
      palette-convert) options+=" --output --from --to --first-256" ;;
      cfg-check | weapons-diff | blood | palette-show | demo) ;;
      *) options=$general ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi

  case $command in
    demo) _filedir -d ;;
    blood) ;;
    *) _filedir ;;
  esac
}
complete -F _murvoed_tool murvoed-tool

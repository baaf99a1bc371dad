# shellcheck shell=bash disable=SC2207
# bash completion for murvoed-tool: its commands, their options, and file names where a
# command takes them. Installed as share/bash-completion/completions/murvoed-tool.

_murvoed_tool() {
  local cur prev words cword
  _init_completion -s || return

  local commands="blood cfg-check cfg-decode cfg-encode demo palette-convert palette-export
    palette-import palette-show weapons-diff weapons-export weapons-import"
  local formats="riff jasc gpl act vga png exe"
  local general="--help --version"
  local game_files="--cfg --exe -C --directory"

  case $prev in
    -o | --output | --cfg | --exe)
      _filedir
      return
      ;;
    -C | --directory)
      _filedir -d
      return
      ;;
    --format | --from | --to)
      COMPREPLY=($(compgen -W "$formats" -- "$cur"))
      return
      ;;
    --ignore-column)
      # A column's name: nothing to offer.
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
      -o | --output | --cfg | --exe | -C | --directory | --format | --from | --to | --ignore-column)
        ((i++))
        ;;
      -*) ;;
      *)
        command=${words[i]}
        break
        ;;
    esac
  done

  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "$general $game_files" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return
  fi

  if [[ $cur == -* ]]; then
    local options
    case $command in
      blood) options="-C --directory" ;;
      cfg-check) options="$game_files" ;;
      cfg-decode | cfg-encode) options="--output" ;;
      demo) options="--force" ;;
      palette-convert) options="--output --from --to --first-256 -C --directory" ;;
      palette-export) options="--exe -C --directory --output --format" ;;
      palette-import) options="--exe -C --directory --dry-run --from --first-256" ;;
      palette-show) options="--exe -C --directory --from --first-256" ;;
      weapons-diff) options="--cfg -C --directory --output --sheet" ;;
      weapons-export) options="$game_files --output" ;;
      weapons-import) options="$game_files --dry-run --force --ignore-column" ;;
      *)
        options="$game_files --output --dry-run --force --format --from --to --first-256
          --ignore-column --sheet"
        ;;
    esac
    COMPREPLY=($(compgen -W "--help $options" -- "$cur"))
    return
  fi

  case $command in
    demo) _filedir -d ;;
    blood) ;;
    *) _filedir ;;
  esac
}
complete -F _murvoed_tool murvoed-tool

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
  # Commands that write or patch a file take the backup options.
  local backup="-b --backup --suffix"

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
    --suffix | --ignore-column)
      # A suffix or a column's name: nothing to offer.
      return
      ;;
    --backup)
      # Only --backup=CONTROL: the word after a bare --backup is no CONTROL.
      # shellcheck disable=SC2154
      if $split; then
        COMPREPLY=($(compgen -W "none off simple never existing nil numbered t" -- "$cur"))
        return
      fi
      ;;
  esac
  # --option=value: _init_completion -s has split it, and the value was completed above.
  # shellcheck disable=SC2154
  $split && return

  # The command is the first word that is neither an option nor an option's argument.
  local command="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -o | --output | --cfg | --exe | -C | --directory | --format | --from | --to | --suffix | \
        --ignore-column)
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
      blood) options="-C --directory $backup" ;;
      cfg-check) options="$game_files" ;;
      cfg-decode | cfg-encode) options="--output $backup" ;;
      demo) options="--force $backup" ;;
      palette-convert) options="--output --from --to --first-256 -C --directory $backup" ;;
      palette-export) options="--exe -C --directory --output --format $backup" ;;
      palette-import) options="--exe -C --directory --dry-run --from --first-256 $backup" ;;
      palette-show) options="--exe -C --directory --from --first-256" ;;
      weapons-diff) options="--cfg -C --directory --output --sheet $backup" ;;
      weapons-export) options="$game_files --output $backup" ;;
      weapons-import) options="$game_files --dry-run --force --ignore-column $backup" ;;
      *)
        options="$game_files --output --dry-run --force --format --from --to --first-256
          --ignore-column --sheet $backup"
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

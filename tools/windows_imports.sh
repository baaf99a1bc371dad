#!/usr/bin/env bash
# Checks that each Windows program imports only DLLs that every Windows has, so that it runs
# from a copied folder: tools/windows_imports.sh PROGRAM.exe...
set -u
system_dlls='^(kernel32|msvcrt|advapi32|user32|shell32|ole32|ws2_32|ucrtbase|api-ms-win-.*)\.dll$'
status=0
for program in "$@"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p')
  [ -n "$imports" ] || { echo "windows_imports: $program: no import table found" >&2; status=1; }
  while read -r dll; do
    [ -z "$dll" ] && continue
    if ! tr '[:upper:]' '[:lower:]' <<<"$dll" | grep -Eq "$system_dlls"; then
      echo "windows_imports: $program imports $dll, which Windows does not bring" >&2
      status=1
    fi
  done <<<"$imports"
  [ $status -eq 0 ] && echo "windows_imports: $(basename "$program"): $(echo $imports)"
done
exit $status

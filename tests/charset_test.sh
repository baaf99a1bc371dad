#!/usr/bin/env bash
# Runs charset_test.py with a Python that has pyte (Debian's python3-pyte installs it for the
# system's python3, which another python3 first on the PATH may not see).
# Usage: charset_test.sh MURVOED KEY_ECHO TERM
set -u
for python in python3 /usr/bin/python3; do
  if "$python" -c 'import pyte' 2>/dev/null; then
    exec "$python" "$(dirname "$0")/charset_test.py" "$@"
  fi
done
echo "FAIL: no python3 with pyte; the character set tests need it (Debian package python3-pyte," \
  "which tools/prereqs.sh installs)" >&2
exit 1

#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without an error, a warning or
# a hint (the tool exits 0 on warnings, so its output is checked too).
#   desktop-entry.sh ENTRY
set -uo pipefail
out=$(timeout 60 desktop-file-validate "$1" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$out" ]; then
  echo "FAIL: desktop-file-validate on $(basename "$1") (exit $status):" >&2
  echo "$out" >&2
  exit 1
fi
echo "$(basename "$1"): desktop-file-validate has nothing to say"

#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without an error, a warning or
# a hint (the tool exits 0 on warnings, so its output is checked too).
#   desktop-entry.sh ENTRY
set -uo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
out=$(timeout 60 desktop-file-validate "$1" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$out" ]; then
  Fail "desktop-file-validate on $(basename "$1") (exit $status): $out"
fi
Pass "$(basename "$1"): desktop-file-validate has nothing to say"

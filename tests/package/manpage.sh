#!/usr/bin/env bash
# A manual page that man and groff format without a single warning: man the way
# lintian runs it, at the width of a terminal, and groff with every warning on.
#   manpage.sh PAGE
set -uo pipefail
page=$1
[ -s "$page" ] || { echo "FAIL: no manual page at $page" >&2; exit 1; }
failed=0
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 timeout 60 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
status=$?
if [ $status -ne 0 ] || [ -n "$out" ]; then
  echo "FAIL: man --warnings on $(basename "$page") (exit $status):" >&2
  echo "$out" >&2
  failed=1
fi
out=$(LC_ALL=C.UTF-8 timeout 60 groff -ww -z -man -Tutf8 "$page" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$out" ]; then
  echo "FAIL: groff -ww on $(basename "$page") (exit $status):" >&2
  echo "$out" >&2
  failed=1
fi
[ $failed -eq 0 ] && echo "$(basename "$page"): no warnings"
exit $failed

#!/usr/bin/env bash
# A manual page that man and groff format without a single warning: man the way
# lintian runs it, at the width of a terminal, and groff with every warning on.
#   manpage.sh PAGE
set -uo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
page=$1
[ -s "$page" ] || Fail "no manual page at $page"
FailLater
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 timeout 60 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
status=$?
if [ $status -ne 0 ] || [ -n "$out" ]; then
  Fail "man --warnings on $(basename "$page") (exit $status): $out"
fi
out=$(LC_ALL=C.UTF-8 timeout 60 groff -ww -z -man -Tutf8 "$page" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$out" ]; then
  Fail "groff -ww on $(basename "$page") (exit $status): $out"
fi
Verdict
Pass "$(basename "$page"): no warnings"

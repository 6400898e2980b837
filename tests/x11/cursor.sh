#!/usr/bin/env bash
# The class asks for the arrow: with the pointer over the window the server
# shows the cursor theme's arrow (a theme of the test's own, with a pattern no
# system ships), or, where no theme has one, the core cursor font's arrow;
# never the root's cursor, which a window without a cursor of its own shows.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
mkdir "$Work/icons" "$Work/no-icons"
timeout 10 "$Observe" cursor-theme "$Work/icons" || Fail "could not write the cursor theme"
while read -r reference icons theme; do
  export XCURSOR_PATH="$Work/$icons"
  if [ "$theme" = - ]; then unset XCURSOR_THEME; else export XCURSOR_THEME=$theme; fi
  StartDisplay
  StartProbe messages
  WaitForWindow
  timeout 10 "$Observe" cursor "$WindowId" "$reference" >"$Work/cursor.out" ||
    Fail "could not read the cursor"
  diff -u "$Here/expected/cursor-$reference.txt" "$Work/cursor.out" >&2 ||
    Fail "the window's cursor is not the $reference arrow"
  timeout 10 xdotool mousemove 5 5 key Escape
  ExpectProbeExit 0
  StopDisplay
done <<'CASES'
theme icons probe
core no-icons -
CASES

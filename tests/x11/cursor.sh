# The class asks for the arrow: with the pointer over the window the server
# shows the cursor theme's arrow (a theme of the test's own, with a pattern no
# system ships), or, where no theme has one, the core cursor font's arrow;
# never the root's cursor, which a window without a cursor of its own shows.
. "$(dirname "$0")/lib.sh"
mkdir "$WORK/icons" "$WORK/no-icons"
timeout 10 "$PROBE" cursor-theme "$WORK/icons" || fail "could not write the cursor theme"
while read -r reference icons theme; do
  export XCURSOR_PATH="$WORK/$icons"
  if [ "$theme" = - ]; then unset XCURSOR_THEME; else export XCURSOR_THEME=$theme; fi
  start_xvfb -screen 0 1600x1200x24
  start_probe messages
  wait_for_window "$TITLE"
  timeout 10 "$PROBE" cursor "$TITLE" "$reference" >"$WORK/cursor.out" ||
    fail "could not read the cursor"
  diff -u "$HERE/expected/cursor-$reference.txt" "$WORK/cursor.out" >&2 ||
    fail "the window's cursor is not the $reference arrow"
  timeout 10 xdotool mousemove 5 5 key Escape
  wait_probe 0
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
done <<'CASES'
theme icons probe
core no-icons -
CASES

#!/usr/bin/env bash
# The window is 1280 x 1024 at the screen's corner, named and classed as the
# program, keeps its picture at the corner when made larger (bit gravity), and
# asks the window manager for that place, a fixed size, a frame without
# maximise or resize (the Motif hints: move, minimise and close; border,
# title, menu and minimise), and the close request.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartProbe messages
WaitForWindow
timeout 10 xwininfo -id "$WindowId" >"$Work/xwininfo.out"
timeout 10 xprop -id "$WindowId" >"$Work/xprop.out"
while IFS= read -r line; do
  grep -qFx -- "$line" "$Work/xwininfo.out" "$Work/xprop.out" || Fail "missing: $line"
done <"$Here/expected/geometry.txt"
timeout 10 xdotool mousemove 5 5 key Escape
ExpectProbeExit 0

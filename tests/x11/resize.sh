#!/usr/bin/env bash
# Made larger than 1280 x 1024 (here without a window manager, as one might
# anyway), the window still has a 1280 x 1024 client area: presses and
# releases at x >= 1280 or y >= 1024 inside it are dropped, those inside the
# client area arrive as before.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartProbe messages
WaitForWindow
timeout 10 xdotool windowsize --sync "$WindowId" 1600 1200 || Fail "could not resize the window"
geometry=$(WindowGeometry "$WindowId")
[ "$geometry" = "0 0 1600 1200" ] || Fail "the window is not 1600 x 1200 at (0, 0): $geometry"
timeout 20 xdotool \
  mousemove 1280 100 click 1 \
  mousemove 100 1024 click 1 \
  mousemove 1500 1100 click 1 \
  mousemove 1279 1023 click 1 \
  mousemove 700 300 mousedown 1 mousemove 1300 300 mouseup 1 \
  mousemove 1599 5 mousedown 1 mousemove 20 10 mouseup 1 \
  key Escape
ExpectProbeExit 0
ExpectOutput "$Here/expected/resize.txt"
ExpectErrors ""

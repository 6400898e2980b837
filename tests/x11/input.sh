#!/usr/bin/env bash
# Real input becomes the exact messages in order: left presses and releases
# with the client position packed into lParam and the key state in wParam, a
# release outside the window dropped, other buttons and keys dropped, Up and
# Escape as key-downs; Escape then quits and the shutdown destroys the window.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartProbe messages
WaitForWindow
timeout 20 xdotool \
  mousemove 200 300 mousedown 1 mousemove 260 120 mouseup 1 \
  mousemove 600 100 mousedown 1 mousemove 1500 1100 mouseup 1 \
  mousemove 0 0 click 1 \
  mousemove 1279 1023 click --repeat 2 --delay 50 1 \
  mousemove 640 512 click 3 keydown shift click 1 keyup shift \
  key a key Up key Escape
ExpectProbeExit 0
ExpectOutput "$Here/expected/input.txt"
ExpectErrors ""

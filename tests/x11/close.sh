#!/usr/bin/env bash
# The window manager's close request becomes WM_CLOSE, whose default
# processing destroys the window and sends WM_DESTROY from inside; afterwards
# the presentation, ReleaseDC and DestroyWindow find no window and fail quietly.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartProbe messages
WaitForWindow
timeout 10 xdotool mousemove 30 40 click 1
CloseWindow
ExpectProbeExit 0
ExpectOutput "$Here/expected/close.txt"
ExpectErrors ""

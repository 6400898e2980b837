#!/usr/bin/env bash
# Another client destroys the window (XDestroyWindow, as xdotool windowclose
# does): the procedure gets WM_DESTROY once, sent from inside the loop's next
# look for a message, and its quit message ends the loop with 0; the shutdown's
# ReleaseDC and DestroyWindow find no window and touch nothing; no X error is
# reported for the window that went away.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartProbe messages
WaitForWindow
timeout 10 xdotool mousemove 30 40 click 1
WaitForLine "dispatched WM_LBUTTONUP wParam=0x0 lParam=0x0028001e"
timeout 10 xdotool windowclose "$WindowId" || Fail "xdotool could not destroy the window"
ExpectProbeExit 0
ExpectOutput "$Here/expected/destroy.txt"
ExpectErrors ""

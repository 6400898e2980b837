#!/usr/bin/env bash
# The window closed while the button is still down (pressed, moved, then the
# close request before the release): the program ends cleanly with 0, and the
# release that follows finds no program to disturb.
#   E2E_BUILD=build/native|build/windows-i686 tests/faults/close-mid-drag.sh
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

OpenWindow
printf 'down 400 300\n' >"$Work/events"
Drive "$Work/events"
timeout 10 xdotool mousemove "$(ScreenX 600)" "$(ScreenY 500)"
# The press is drawn: the drag is under way when the close request comes.
ExpectClientShows "$Work/events" 30

CloseWindow
WaitProgramExit 15
timeout 10 xdotool mouseup 1
ExpectExitCode 0
if [ "$Platform" != wine ]; then  # our X11 layer, natively or emulated
  [ ! -s "$Work/program.err" ] || Fail "the program wrote to standard error: $(ProgramStderr)"
fi
Note "closed mid-drag: exit code 0"

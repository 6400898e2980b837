#!/usr/bin/env bash
# The program drawn by hand: real presses, drags and releases in its window end
# with a client area that is byte for byte what bezier-replay draws for the
# presses and releases the window receives (the harness's ReceivedEvents).
#   E2E_BUILD=build/native|build/windows-i686 tests/e2e/draw.sh   (settings: tests/support/harness.sh)
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

: >"$Work/nothing"

OpenWindow
# The first pass shows the surface as it starts: all black.
ExpectClientShows "$Work/nothing" 30
# What the hand does, draw.events, is what the Wayland tests' hand does too.
DrawAndExpect "$(dirname "$0")/draw.events"

EscapeEndsWithZero
Note "client area matches the replay; Escape ended the program with 0"

#!/usr/bin/env bash
# The program drawn by hand: real presses, drags and releases in its window end
# with a client area that is byte for byte what bezier-replay draws for the
# presses and releases the window receives (the harness's ReceivedEvents).
#   E2E_BUILD=build/native|build/windows-i686 tests/e2e/draw.sh   (settings: tests/support/harness.sh)
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

# What the hand does, in client coordinates. The screen is larger than the
# window, so x 1450 is off the window to its right.
cat >"$Work/input" <<'EOF'
# two drags: the first curve
down 200 300
move 230 210
up 260 120
down 600 100
move 650 250
up 700 400
# a click without movement, then a drag in the lower fifth: the second curve
down 900 200
up 900 200
down 300 900
move 400 950
up 500 1000
# a drag that ends off the window: its release never reaches the program, so
# the next press is the second of this cycle
down 1100 600
move 1280 650
move 1450 700
up 1450 700
down 100 700
move 80 850
up 50 1000
# the corners of the client area: the fourth curve
down 0 0
move 640 0
up 1279 0
down 0 1023
move 640 1023
up 1279 1023
EOF

: >"$Work/nothing"

OpenWindow
# The first pass shows the surface as it starts: all black.
ExpectClientShows "$Work/nothing" 30
DrawAndExpect "$Work/input"

EscapeEndsWithZero
Note "client area matches the replay; Escape ended the program with 0"

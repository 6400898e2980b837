#!/usr/bin/env bash
# What another window covered is shown again once it is gone: the hand lays a
# white window of its own over the whole client area, the screen shows it
# there, and once it is taken away the client area is again byte for byte the
# replay image of what was drawn. The compositor keeps the program's last
# buffer, so nothing has to be drawn again; the test holds that it is kept
# whole.
#   E2E_BUILD=build/native tests/wayland/expose.sh SCALE
# shellcheck source=tests/wayland/lib.sh
source "$(dirname "$0")/lib.sh"

StartCompositor "${1:-1}"
StartProgram
FindWindow
events=$(dirname "$0")/../e2e/two-curves.events
DrawAndExpect "$events"
# The cover's logical size is the window's, so it hides all of it.
Hand cover "$FoundWidth" "$FoundHeight"
head -c $((ClientWidth * ClientHeight * 3)) /dev/zero | tr '\0' '\377' >"$Work/white.rgb"
Covered() {
  ShotClient "$Work/covered.rgb"
  cmp -s "$Work/covered.rgb" "$Work/white.rgb"
}
WaitUntil 10 "the cover to hide the whole client area" Covered
Hand uncover
ExpectClientShows "$events" 10
EscapeEndsWithZero
Note "the uncovered client area matches the replay at scale ${1:-1}"

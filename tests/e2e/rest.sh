#!/usr/bin/env bash
# A window at rest costs the X server nothing: once a drawing is on the screen
# the program sends no drawing at all for a second, watched from a second
# client with the DAMAGE extension; then one click is drawn over at once.
#   E2E_BUILD=build/native tests/e2e/rest.sh   (settings: tests/support/harness.sh)
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

cp "$(dirname "$0")/two-curves.events" "$Work/events"

OpenWindow
DrawAndExpect "$Work/events"
timeout 20 "$Watch" quiet "$WindowId" 1000 "$(ScreenX 640)" "$(ScreenY 512)" >"$Work/watch.out" ||
  Fail "$(cat "$Work/watch.out")"
cat "$Work/watch.out"
printf 'down 640 512\nup 640 512\n' >>"$Work/events"
ExpectClientShows "$Work/events" 10

EscapeEndsWithZero
Note "nothing drawn at rest; the click was drawn and the client area matches the replay"

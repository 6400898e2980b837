#!/usr/bin/env bash
# A window at rest costs the X server nothing: once a drawing is on the screen
# the program sends no drawing at all for a second, watched from a second
# client with the DAMAGE extension; then one click is drawn over at once.
#   tests/e2e/rest.sh   (settings: harness.sh; E2E_WATCH is e2e-watch)
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

cp "$(dirname "$0")/two-curves.events" "$E2E_TMP/events"

StartDisplay
StartProgram
FindWindow
Drive "$E2E_TMP/events"
ExpectClientShows "$E2E_TMP/events" 30
timeout 20 "$E2E_WATCH" quiet "$WINDOW_ID" 1000 "$(ScreenX 640)" "$(ScreenY 512)" >"$E2E_TMP/watch.out" ||
  Fail "$(cat "$E2E_TMP/watch.out")"
cat "$E2E_TMP/watch.out"
printf 'down 640 512\nup 640 512\n' >>"$E2E_TMP/events"
ExpectClientShows "$E2E_TMP/events" 10

PressKey Escape
WaitProgramExit 15
ExpectExitCode 0
Note "nothing drawn at rest; the click was drawn and the client area matches the replay"

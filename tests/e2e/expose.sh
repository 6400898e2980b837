#!/usr/bin/env bash
# What another window covered is drawn again once it is gone: a plain window is
# laid over the whole client area and taken away, and the client area is again
# byte for byte the replay image of what was drawn.
#   tests/e2e/expose.sh   (settings: harness.sh; E2E_WATCH is e2e-watch)
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

cp "$(dirname "$0")/two-curves.events" "$E2E_TMP/events"

StartDisplay
StartProgram
FindWindow
Drive "$E2E_TMP/events"
ExpectClientShows "$E2E_TMP/events" 30
timeout 20 "$E2E_WATCH" cover "$CLIENT_X" "$CLIENT_Y" "$ClientWidth" "$ClientHeight" 300 ||
  Fail "could not cover the window"
ExpectClientShows "$E2E_TMP/events" 5

PressKey Escape
WaitProgramExit 15
ExpectExitCode 0
Note "the covered client area was drawn again and matches the replay"

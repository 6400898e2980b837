#!/usr/bin/env bash
# What another window covered is drawn again once it is gone: a plain window is
# laid over the whole client area and taken away, and the client area is again
# byte for byte the replay image of what was drawn.
#   E2E_BUILD=build/native|build/windows-i686 tests/e2e/expose.sh   (settings: tests/support/harness.sh)
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

events=$(dirname "$0")/two-curves.events

OpenWindow
DrawAndExpect "$events"
timeout 20 "$Watch" cover "$ClientX" "$ClientY" "$ClientWidth" "$ClientHeight" 300 ||
  Fail "could not cover the window"
ExpectClientShows "$events" 5

EscapeEndsWithZero
Note "the covered client area was drawn again and matches the replay"

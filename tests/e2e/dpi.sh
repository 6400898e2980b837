#!/usr/bin/env bash
# Display scaling under Wine: with the screen's dots per inch set to DPI (144 is
# Windows' 150 %, 192 its 200 %), the window still has a client area of exactly
# 1280 x 1024 screen pixels, and real presses, drags and releases draw in it
# byte for byte what bezier-replay draws for them. Wine 8 treats every program
# as DPI-aware, so what a program without the manifest's declaration would get
# on Windows (its window stretched as a bitmap) cannot be seen here; the
# manifest itself is checked by tests/resources.
#   E2E_BUILD=build/windows-i686 tests/e2e/dpi.sh DPI   (settings: tests/support/harness.sh)
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
dpi=$1

StartDisplay
PrepareWinePrefix
# Inside the display: a Wine session whose first process had none cannot open
# windows later. The setting is read when the session starts, so it ends first.
RunWine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null ||
  Fail "could not set LogPixels to $dpi"
timeout 60 wineserver -w

StartProgram
FindWindow
info=$(RunWine "$WindowInfo" "$WindowClass" "$WindowTitle" | tr -d '\r')
got_dpi=$(sed -n 's/^dpi //p' <<<"$info")
[ "$got_dpi" = "$dpi" ] || Fail "the window is at $got_dpi dots per inch, expected $dpi"
Expect "the client area at $dpi dpi" "${FoundWidth}x${FoundHeight}" "${ClientWidth}x$ClientHeight"
geometry=$(WindowGeometry "$WindowId") || Fail "xwininfo tells no geometry of window $WindowId"
read -r _ _ w h <<<"$geometry"
Expect "the X window at $dpi dpi" "${w}x${h}" "${ClientWidth}x$ClientHeight"

events=$(dirname "$0")/two-curves.events
DrawAndExpect "$events"
EscapeEndsWithZero 20
Note "at $dpi dpi: client area ${ClientWidth}x$ClientHeight, window $((WINDOW_RIGHT - WINDOW_LEFT))x$((WINDOW_BOTTOM - WINDOW_TOP)) with its frame, $(basename "$events") drawn as replayed, Escape ended it with 0"

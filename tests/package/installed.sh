#!/usr/bin/env bash
# The Debian package as a user gets it, unpacked into a scratch root with
# dpkg-deb -x (never into the system): its bezier-replay draws the events exactly
# as the build's own does; its bezier starts in a virtual display, shows what it
# is drawn, carries the window class that its desktop entry names, and ends with
# 0 on Escape.
#   installed.sh PACKAGE_FOLDER ROOT EVENTS   (E2E_* settings: tests/e2e/harness.sh)
set -euo pipefail
folder=$1 root=$2 events=$3
debs=("$folder"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no .deb in $folder" >&2; exit 1; }
rm -rf "$root"
mkdir -p "$root"
timeout 60 dpkg-deb -x "${debs[0]}" "$root"

E2E_PROGRAM=$root/usr/bin/bezier
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/../e2e/harness.sh"

timeout 60 "$root/usr/bin/bezier-replay" -o "$E2E_TMP/installed.png" "$events" ||
  Fail "the installed bezier-replay failed on $(basename "$events")"
timeout 60 "$E2E_REPLAY" -o "$E2E_TMP/built.png" "$events" || Fail "the build's bezier-replay failed"
cmp "$E2E_TMP/installed.png" "$E2E_TMP/built.png" ||
  Fail "the installed bezier-replay draws $(basename "$events") differently from the build's"

entry=$root/usr/share/applications/bezier.desktop
wanted_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted_class" ] || Fail "the desktop entry names no StartupWMClass"

StartDisplay
StartProgram
FindWindow
Drive "$events"
ExpectClientShows "$events" 30

# WM_CLASS(STRING) = "instance", "class": a taskbar matches the class.
class=$(timeout 10 xprop -id "$WINDOW_ID" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wanted_class" ] ||
  Fail "the window's WM_CLASS class is '$class', the desktop entry's StartupWMClass '$wanted_class'"

PressKey Escape
WaitProgramExit 15
ExpectExitCode 0
Note "installed bezier-replay draws as built; installed bezier drew $(basename "$events"), WM_CLASS $class, Escape ended it with 0"

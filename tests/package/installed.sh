#!/usr/bin/env bash
# The Debian package as a user gets it, unpacked into a scratch root with
# dpkg-deb -x (never into the system): its bezier-replay draws the events exactly
# as the build's own does; its bezier starts in a virtual display, shows what it
# is drawn, carries the window class that its desktop entry names, and ends with
# 0 on Escape.
#   installed.sh PACKAGE_FOLDER ROOT EVENTS   (settings: tests/support/harness.sh)
set -euo pipefail
folder=$1 root=$2 events=$3
# shellcheck source=tests/package/find-package.sh
. "$(dirname "$0")/find-package.sh"
FindPackage "$folder" .deb
UnpackPackage "$root"

# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
Program=$root/usr/bin/bezier

timeout 60 "${Emulator[@]}" "$root/usr/bin/bezier-replay" -o "$Work/installed.png" "$events" ||
  Fail "the installed bezier-replay failed on $(basename "$events")"
timeout 60 "$Replay" -o "$Work/built.png" "$events" || Fail "the build's bezier-replay failed"
cmp "$Work/installed.png" "$Work/built.png" ||
  Fail "the installed bezier-replay draws $(basename "$events") differently from the build's"

entry=$root/usr/share/applications/bezier.desktop
wanted_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted_class" ] || Fail "the desktop entry names no StartupWMClass"

OpenWindow
DrawAndExpect "$events"

# WM_CLASS(STRING) = "instance", "class": a taskbar matches the class.
class=$(timeout 10 xprop -id "$WindowId" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wanted_class" ] ||
  Fail "the window's WM_CLASS class is '$class', the desktop entry's StartupWMClass '$wanted_class'"

EscapeEndsWithZero
Note "installed bezier-replay draws as built; installed bezier drew $(basename "$events"), WM_CLASS $class, Escape ended it with 0"

#!/usr/bin/env bash
# The uninstaller's copy in Temp, which removes uninstall.exe and the folder
# once the uninstaller has exited, waits on the uninstaller's process however
# long it lives: with a test build whose uninstaller pauses 65 s before it
# exits, the quiet uninstall run in place still leaves nothing behind.
#   installer-slow-exit.sh FOLDER VERSION   (settings: tests/support/harness.sh)
set -euo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
folder=$1 version=$2
installer=$folder/bezier-$version-setup.exe
# shellcheck source=tests/support/wine-installer.sh
source "$(dirname "$0")/../support/wine-installer.sh"
RequireFiles package.installer.make-slow "$installer"
StartWine
drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/bezier"
cp "$installer" "$drive/setup.exe"
RunWine "$RunCommandLine" -- 'C:\setup.exe' /S || Fail "the installer ended with $?"
timeout 120 wineserver -w || Fail "the prefix's processes did not end within 120 s"
[ -f "$installed/uninstall.exe" ] || Fail "nothing installed"
started=$SECONDS
timeout 200 "$WineRun" "$RunCommandLine" "${UninstallKey#HKLM\\}" QuietUninstallString </dev/null ||
  Fail "the uninstaller ended with $?"
took=$((SECONDS - started))
[ "$took" -ge 65 ] || Fail "the uninstaller exited after $took s: the test build's pause is not in it"
WaitUntil 60 "the install folder to go" test ! -e "$installed"
left=$(find "$drive" -iname '*bezier*')
[ -z "$left" ] || Fail "left behind: $left"
Note "the uninstaller exited after $took s; its copy in Temp waited for it and then removed the folder"

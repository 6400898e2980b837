#!/usr/bin/env bash
# The installer and the uninstaller while bezier runs, under Wine in a prefix
# of the test's own: neither reports success while a file stays behind.
#  - silently, with bezier.exe's window open (class "Bezier"): the newer
#    installer and the quiet uninstall end with exit code 3 and change
#    nothing: the version, the files, the entry and the shortcut stay;
#  - interactively, each says which program to close and offers Retry and
#    Cancel: Cancel ends with 3, and Retry, once bezier is closed, goes on;
#  - a file in use without a window (bezier-replay.exe reading its events):
#    the same exit code 3 from both, and the entry stays while the files do;
#  - once nothing runs, the quiet uninstall removes it all.
#   installer-running.sh FOLDER NEWER_FOLDER VERSION NEWER_VERSION
#   (settings: tests/support/harness.sh)
set -euo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
folder=$1 newer_folder=$2 version=$3 newer_version=$4
installer=$folder/bezier-$version-setup.exe
newer_installer=$newer_folder/bezier-$newer_version-setup.exe
staged=$folder/_CPack_Packages/win32/NSIS/bezier-$version-setup
# shellcheck source=tests/support/wine-installer.sh
source "$(dirname "$0")/../support/wine-installer.sh"
RequireFiles package.installer.make "$installer" "$newer_installer" "$staged/bezier.exe"
StartWine
drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/bezier"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/bezier.lnk"
Line() { RunWine "$RunCommandLine" -- "$@"; }
Quiet() { RunWine "$RunCommandLine" "${UninstallKey#HKLM\\}" QuietUninstallString; }
Shown() { RunWine "$DialogText" "$1" 2>/dev/null | tr -d '\r'; }
Shows() { Shown "$1" | grep -qxF "$2"; }
Press() { RunWine "$DialogText" "$1" "$2" || Fail "no button '$2' in '$1': $(Shown "$1")"; }
cp "$newer_installer" "$drive/newer-setup.exe"

# Unchanged WHAT: the version is still VERSION, the entry and the shortcut
# there, and the installed files the staged ones.
Unchanged() {
  local what=$1 file
  Expect "$what: the entry's version" "$(EntryValue DisplayVersion)" "$version"
  [ -s "$shortcut" ] || Fail "$what: the shortcut is gone"
  for file in bezier.exe bezier-replay.exe README.txt LICENSE.txt; do
    cmp -s "$installed/$file" "$staged/$file" || Fail "$what: the installed $file is not $version's"
  done
  [ -f "$installed/uninstall.exe" ] || Fail "$what: uninstall.exe is gone"
}
# Status COMMAND...: COMMAND's exit code.
Status() {
  local status=0
  "$@" || status=$?
  echo "$status"
}

cp "$installer" "$drive/setup.exe"
Line 'C:\setup.exe' /S || Fail "installing $version ended with $?"
WaitWine

Program=$installed/bezier.exe  # the installed one, for the harness's StartProgram
StartProgram
FindWindow
Expect "the newer installer, silent, while bezier runs: its exit code" \
  "$(Status Line 'C:\newer-setup.exe' /S)" 3
Unchanged "the newer installer while bezier runs"
Expect "the quiet uninstall while bezier runs: its exit code" "$(Status Quiet)" 3
Unchanged "the quiet uninstall while bezier runs"
Note "silent, with bezier running: the newer installer and the quiet uninstall ended with 3, nothing changed"

# Interactive: the box names the program, and Cancel ends with 3.
StartDialog() {
  rm -f "$Work/dialog.rc"
  (
    status=0
    RunWine "$RunCommandLine" -- "$@" || status=$?
    echo "$status" >"$Work/dialog.rc"
  ) &
}
DialogExit() {
  WaitUntil 60 "the dialog's program to exit" test -s "$Work/dialog.rc"
  cat "$Work/dialog.rc"
}
setup="bezier $newer_version Setup"
running="Static|bezier is running.    Close bezier (every bezier window), then press Retry. Cancel stops the installation and changes nothing."
StartDialog 'C:\newer-setup.exe'
WaitUntil 60 "the installer's box that bezier is running" Shows "$setup" "$running"
Shows "$setup" "Button|Retry" || Fail "the box offers no Retry: $(Shown "$setup")"
Press "$setup" Cancel
Expect "the installer cancelled while bezier runs: its exit code" "$(DialogExit)" 3
Unchanged "the installer cancelled while bezier runs"
removal="bezier $version Uninstall"
StartDialog '"C:\Program Files\bezier\uninstall.exe"' '_?=C:\Program Files\bezier'
WaitUntil 60 "the uninstaller's box that bezier is running" Shows "$removal" "${running/installation/removal}"
Press "$removal" Cancel
Expect "the uninstaller cancelled while bezier runs: its exit code" "$(DialogExit)" 3
Unchanged "the uninstaller cancelled while bezier runs"
Note "interactive, with bezier running: '${running#Static|}' with Retry and Cancel; Cancel ended each with 3"

# Retry, once bezier is closed, goes on to the first page.
StartDialog 'C:\newer-setup.exe'
WaitUntil 60 "the installer's box, again" Shows "$setup" "$running"
# Closed as its close box closes it (the box of the installer has the focus).
timeout 10 "$CloseWindowSender" "$WindowId" || Fail "the close message could not be sent"
WaitProgramExit 15
ExpectExitCode 0
Press "$setup" Retry
WaitUntil 60 "the welcome page after Retry" Shows "$setup" "Button|Next >"
Press "$setup" Cancel
WaitUntil 30 "the question before quitting" Shows "$setup" "Static|Are you sure you want to quit $setup?"
Press "$setup" Yes
Expect "the installer quit from its welcome page: its exit code" "$(DialogExit)" 1
WaitWine
Note "with bezier closed, Retry went on to the welcome page"

# A file in use with no window of ours: bezier-replay.exe waits for its events.
# Its standard input is a pipe whose one writer is a sleep of the test's own:
# when that ends, so does the tool.
mkfifo "$Work/events"
StartInBackground replay bash -c "exec '$WineRun' '$installed/bezier-replay.exe' -o 'C:\\replay.png' - <'$Work/events'"
replay_pid=$BackgroundPid
StartInBackground feeder bash -c "exec sleep 300 >'$Work/events'"
# Loaded once its image is mapped into the process.
WaitUntil 30 "bezier-replay.exe to be loaded" grep -q 'bezier-replay\.exe' "/proc/$replay_pid/maps"
Expect "the newer installer, silent, while bezier-replay.exe runs: its exit code" \
  "$(Status Line 'C:\newer-setup.exe' /S)" 3
Expect "the newer installer while bezier-replay.exe runs: the entry's version" \
  "$(EntryValue DisplayVersion)" "$version"
cmp -s "$installed/bezier-replay.exe" "$staged/bezier-replay.exe" ||
  Fail "the newer installer replaced bezier-replay.exe while it ran"
Expect "the quiet uninstall while bezier-replay.exe runs: its exit code" "$(Status Quiet)" 3
Expect "the quiet uninstall while bezier-replay.exe runs: the entry's version" \
  "$(EntryValue DisplayVersion)" "$version"
[ -s "$shortcut" ] || Fail "the quiet uninstall while bezier-replay.exe runs removed the shortcut"
[ -f "$installed/bezier-replay.exe" ] || Fail "bezier-replay.exe is gone while it ran"
Note "with bezier-replay.exe running and no window: the installer and the quiet uninstall ended with 3, the entry kept"
EndInBackground feeder
WaitForEnd replay 30
WaitWine

Expect "the quiet uninstall, nothing running: its exit code" "$(Status Quiet)" 0
WaitUntil 60 "the install folder to go" test ! -e "$installed"
if RunWine reg query "$UninstallKey" >/dev/null 2>&1; then Fail "the entry is there after the uninstall"; fi
[ ! -e "$shortcut" ] || Fail "the shortcut is there after the uninstall"
Note "with nothing running, the quiet uninstall removed it all"

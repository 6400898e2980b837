#!/usr/bin/env bash
# The installer as a user clicks through it, under Wine (the pages and boxes
# read, and their buttons pressed, with e2e-dialog-text):
#  - an older version double-clicked over a newer one says so, and after OK
#    ends with exit code 2, the newer one left installed;
#  - Cancel asks first: No goes back to the page, Yes quits with exit code 1
#    (NSIS's for a cancelled setup), nothing changed;
#  - the Finish page does not offer to start the program (which would run
#    with the installer's administrator rights), and offers README.txt.
#   installer-dialogs.sh FOLDER NEWER_FOLDER VERSION NEWER_VERSION
#   (settings: tests/support/harness.sh)
set -euo pipefail
folder=$1 newer_folder=$2 version=$3 newer_version=$4
installer=$folder/bezier-$version-setup.exe
newer_installer=$newer_folder/bezier-$newer_version-setup.exe
# shellcheck source=tests/support/wine-installer.sh
source "$(dirname "$0")/../support/wine-installer.sh"
RequireFiles package.installer.make "$installer" "$newer_installer"
StartWine
InstalledVersion() { EntryValue DisplayVersion; }
# Shown TITLE: what the windows of that title show, as e2e-dialog-text prints it.
Shown() { RunWine "$DialogText" "$1" 2>/dev/null | tr -d '\r'; }
Shows() { Shown "$1" | grep -qxF "$2"; }
Press() { RunWine "$DialogText" "$1" "$2" || Fail "no button '$2' in '$1': $(Shown "$1")"; }
# StartInstaller FILE: runs it as a double click does; its exit code lands in
# $Work/installer.rc. ExitCode waits for it.
StartInstaller() {
  rm -f "$Work/installer.rc"
  (
    status=0
    RunWine "$1" || status=$?
    echo "$status" >"$Work/installer.rc"
  ) &
}
# ExpectExit CODE WHEN: the installer ended with CODE; WHEN says at which step.
ExpectExit() {
  local status
  status=$(ExitCode)
  [ "$status" -eq "$1" ] || Fail "$2, the installer ended with $status, expected $1"
}
# ExpectKept VERSION WHEN: VERSION is the one installed.
ExpectKept() {
  [ "$(InstalledVersion)" = "$1" ] || Fail "$2, the installed version is '$(InstalledVersion)'"
}
ExitCode() {
  WaitUntil 60 "the installer to exit" test -s "$Work/installer.rc"
  cat "$Work/installer.rc"
}

RunWine "$newer_installer" /S || Fail "installing $newer_version ended with $?"
WaitWine

older="bezier $version Setup"
StartInstaller "$installer"
message="Static|bezier $newer_version is installed, which is newer than $version.    To install $version, uninstall bezier $newer_version first (Settings, Apps)."
WaitUntil 60 "the message that a newer version is installed" Shows "$older" "$message"
Press "$older" OK
ExpectExit 2 "after the message"
WaitWine
ExpectKept "$newer_version" "after the message"
Note "$version over $newer_version, double-clicked: '${message#Static|}', OK, exit code 2, $newer_version kept"

same="bezier $newer_version Setup"
question="Static|Are you sure you want to quit bezier $newer_version Setup?"
StartInstaller "$newer_installer"
WaitUntil 60 "the welcome page" Shows "$same" "Button|Next >"
Press "$same" Cancel
WaitUntil 30 "the question before quitting" Shows "$same" "$question"
Press "$same" No
WaitUntil 30 "the question to go" eval '! Shows "$same" "$question"'
Shows "$same" "Button|Next >" || Fail "after No the welcome page is gone: $(Shown "$same")"
Press "$same" Cancel
WaitUntil 30 "the question before quitting, again" Shows "$same" "$question"
Press "$same" Yes
ExpectExit 1 "cancelled"
Note "Cancel asked '${question#Static|}'; No stayed on the page, Yes quit with exit code 1"

StartInstaller "$newer_installer"
for step in "Next >" "I Agree" "Install"; do
  WaitUntil 60 "the button '$step'" Shows "$same" "Button|$step"
  Press "$same" "$step"
done
WaitUntil 120 "the Finish page" Shows "$same" "Button|Finish"
finish=$(Shown "$same")
grep -qxF "Button|Show Readme" <<<"$finish" || Fail "the Finish page does not offer README.txt: $finish"
if grep -qi "run" <<<"$finish"; then Fail "the Finish page offers to run something: $finish"; fi
Press "$same" Finish
ExpectExit 0 "finished"
WaitWine
ExpectKept "$newer_version" "after the repair"
Note "the Finish page offers 'Show Readme' and nothing to run; Finish ended the repair with 0"

#!/usr/bin/env bash
# The Windows installer as a user runs it, in a Wine prefix of the test's own,
# silently from the command line (/S):
#  - it installs the staged files (byte for byte), the Start-menu shortcut of
#    all users and the uninstall entry (display name, version, publisher, icon,
#    the uninstaller's commands), and nothing else of ours in the registry;
#  - the installed bezier.exe draws the events as bezier-replay does and ends
#    with 0 on Escape;
#  - installing the same version again, then a newer one, leaves one entry in
#    the same folder with the newer version;
#  - the older installer over the newer version refuses with exit code 2 and
#    changes nothing;
#  - the uninstaller describes itself as one in its version block;
#  - the uninstaller, run as the entry's QuietUninstallString says, has left no
#    file, folder, shortcut or registry key of ours behind when it exits, with
#    nothing else of its own in the prefix's Temp folder but a moved copy of
#    itself that Windows deletes at the next restart.
# Between the steps the test waits for the prefix's wineserver to end
# (wineserver -w), except after the uninstall, which must be complete at once.
# Every Wine command runs inside the virtual display: a Wine session whose first
# process had no display cannot open windows later.
#   installer-wine.sh FOLDER NEWER_FOLDER VERSION NEWER_VERSION EVENTS
#   (settings: tests/support/harness.sh)
set -euo pipefail
folder=$1 newer_folder=$2 version=$3 newer_version=$4 events=$5
installer=$folder/bezier-$version-setup.exe
newer_installer=$newer_folder/bezier-$newer_version-setup.exe
# What CPack laid out for each, stripped (strip stamps the time into the files).
staged=$folder/_CPack_Packages/win32/NSIS/bezier-$version-setup
newer_staged=$newer_folder/_CPack_Packages/win32/NSIS/bezier-$newer_version-setup
# shellcheck source=tests/support/wine-installer.sh
source "$(dirname "$0")/../support/wine-installer.sh"
RequireFiles package.installer.make "$installer" "$newer_installer" "$staged/bezier.exe" \
  "$newer_staged/bezier.exe"
StartWine
drive=$WINEPREFIX/drive_c
folder_unix="$drive/Program Files/bezier"
folder_windows='C:\Program Files\bezier'
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/bezier.lnk"
installed_files="LICENSE.txt README.txt bezier-replay.exe bezier.exe uninstall.exe"

# Ours: every file whose name says bezier, and every registry line that does.
OursOnDisk() { find "$drive" -iname '*bezier*' | sort; }
OursInRegistry() { grep -i -h bezier "$WINEPREFIX"/*.reg || true; }
WaitWine
[ -z "$(OursOnDisk)$(OursInRegistry)" ] || Fail "the new prefix already holds something of ours"

# ExpectInstalled VERSION STAGED: the files of STAGED, the shortcut and the
# entry for VERSION.
ExpectInstalled() {
  local want=$1 from=$2 file listed
  listed=$(cd "$folder_unix" && ls -A | tr '\n' ' ')
  [ "$listed" = "$installed_files " ] || Fail "the folder holds '$listed', expected '$installed_files '"
  for file in LICENSE.txt README.txt bezier-replay.exe bezier.exe; do
    cmp -s "$folder_unix/$file" "$from/$file" || Fail "the installed $file is not the staged one"
  done
  [ -s "$shortcut" ] || Fail "no Start-menu shortcut at ${shortcut#"$drive/"}"
  grep -aq 'bezier\.exe' "$shortcut" || Fail "the shortcut does not name bezier.exe"
  local pair name value got
  for pair in "DisplayName=bezier" "DisplayVersion=$want" "Publisher=The bezier authors" \
              "DisplayIcon=$folder_windows\\bezier.exe,0" "InstallLocation=$folder_windows" \
              "MadeFolder=$folder_windows" \
              "UninstallString=\"$folder_windows\\uninstall.exe\"" \
              "QuietUninstallString=\"$folder_windows\\uninstall.exe\" /S _?=$folder_windows" \
              "NoModify=0x1" "NoRepair=0x1"; do
    name=${pair%%=*} value=${pair#*=}
    got=$(EntryValue "$name")
    [ "$got" = "$value" ] || Fail "the uninstall entry's $name is '$got', expected '$value'"
  done
  WaitWine
  # One entry only, and nothing else of ours in the registry: the entry's key
  # line, its values that name us (DisplayName, DisplayIcon, InstallLocation,
  # the folder it made, Publisher and the two commands) and nothing more.
  local lines
  lines=$(OursInRegistry | grep -vc -e '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\bezier\]' \
    -e '^"\(DisplayName\|DisplayIcon\|InstallLocation\|MadeFolder\|Publisher\|UninstallString\|QuietUninstallString\)"=' || true)
  [ "$lines" -eq 0 ] || Fail "the registry names us outside the uninstall entry: $(OursInRegistry)"
}

RunWine "$installer" /S || Fail "the installer ended with $?"
WaitWine
ExpectInstalled "$version" "$staged"
Note "installed $version: $installed_files, the shortcut and the uninstall entry"

Program=$folder_unix/bezier.exe  # the installed one, for the harness's StartProgram
ExpectDrawsAndQuits "$events"
WaitWine
Note "the installed bezier.exe drew $(basename "$events") and Escape ended it with 0"

RunWine "$installer" /S || Fail "installing $version again ended with $?"
WaitWine
ExpectInstalled "$version" "$staged"
RunWine "$newer_installer" /S || Fail "installing $newer_version over $version ended with $?"
WaitWine
ExpectInstalled "$newer_version" "$newer_staged"
Note "installed $version again, then $newer_version over it: one entry, the same folder"

# An older installer over the newer version: exit code 2, and the newer one
# stays as it was.
status=0
RunWine "$installer" /S || status=$?
WaitWine
[ "$status" -eq 2 ] || Fail "installing $version over $newer_version ended with $status, expected 2"
ExpectInstalled "$newer_version" "$newer_staged"
Note "installing $version over $newer_version: refused with exit code 2, $newer_version left as it was"

# The uninstaller's version block describes the uninstaller, the installer's the installer.
# Description FILE: the FileDescription of its version block (the value after
# the key and its NULs, up to the next NUL).
Description() {
  wrestool -x --raw --type=16 "$1" | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-16-le", "replace")
found = re.search("FileDescription\0+([^\0]*)", text)
print(found.group(1) if found else "")'
}
description=$(Description "$folder_unix/uninstall.exe")
[ "$description" = "Removes bezier, which draws cubic Bezier curves with the mouse" ] ||
  Fail "the uninstaller describes itself as '$description'"
description=$(Description "$installer")
[ "$description" = "Installs bezier, which draws cubic Bezier curves with the mouse" ] ||
  Fail "the installer describes itself as '$description'"

# The uninstall as "Apps & features" or a script runs it, silently: the entry's
# command line as it is, waited for. When that process has exited, everything
# is gone.
quiet=$(EntryValue QuietUninstallString)
[ "$quiet" = "\"$folder_windows\\uninstall.exe\" /S _?=$folder_windows" ] || Fail "QuietUninstallString is '$quiet'"
WaitWine
temp=$(find "$drive/users" -maxdepth 2 -type d -name Temp | head -n 1)
[ -d "$temp" ] || Fail "the prefix has no Temp folder under users"
temp_before=$(cd "$temp" && ls -A)
cp "$folder_unix/uninstall.exe" "$Work/uninstall.exe"
started=$(date +%s%N)
RunWine "$RunCommandLine" "${UninstallKey#HKLM\\}" QuietUninstallString || Fail "the uninstaller ended with $?"
ended=$(date +%s%N)
# When it has exited: no program, text, shortcut or entry; the uninstaller's
# own file and the folder at most, which its copy in Temp removes.
left=$(OursOnDisk | grep -v -x -F -e "$folder_unix" -e "$folder_unix/uninstall.exe" || true)
[ -z "$left" ] || Fail "left behind when the uninstaller had exited: $left"
# (The prefix's .reg files are written later: ask the registry itself.)
if RunWine reg query "$UninstallKey" >/dev/null 2>&1; then Fail "the uninstall entry is there when the uninstaller has exited"; fi
WaitUntil 60 "the install folder to go" test ! -e "$folder_unix"
gone=$(date +%s%N)
Note "the uninstaller exited after $(((ended - started) / 1000000)) ms with the programs, texts," \
  "shortcut and entry gone; the folder went $(((gone - ended) / 1000000)) ms after its exit"
WaitWine
[ -z "$(OursOnDisk)" ] || Fail "left behind after the uninstall: $(OursOnDisk)"
# In Temp only the uninstaller's copy, byte for byte the one installed.
temp_new=$(comm -13 <(echo "$temp_before") <(cd "$temp" && ls -A))
[ "$(echo "$temp_new" | grep -c .)" -eq 1 ] || Fail "in Temp after the uninstall: '$temp_new', expected one copy"
cmp -s "$temp/$temp_new" "$Work/uninstall.exe" || Fail "the uninstall left $temp_new in Temp, not its own copy"
Note "in Temp: $temp_new, the uninstaller's copy, to be deleted at the next restart"
[ -z "$(OursInRegistry)" ] || Fail "registry lines naming us after the uninstall: $(OursInRegistry)"
Note "uninstalled: no file, folder, shortcut or registry key of ours left"

#!/usr/bin/env bash
# Where the installer puts bezier, and what the entry's commands do, under
# Wine in a prefix of the test's own:
#  - installed with /D=C:\Tools\bezier, a newer installer run with plain /S
#    updates that folder (the entry's), and makes none in Program Files; the
#    entry's EstimatedSize is the folder's, uninstall.exe counted;
#  - installed into another folder (C:\Other\bezier), the installer first
#    removes the installation the entry names, with that one's uninstaller:
#    one installation, the entry and the shortcut naming it; and back again;
#  - the uninstaller of a copy the entry does not name (C:\Stray\bezier)
#    removes its own files and leaves the installation, its entry and its
#    shortcut alone;
#  - the entry's UninstallString with " /S" appended, run as a deployment tool
#    runs it, removes everything, leaving only the uninstaller's one copy in
#    Temp.
#   installer-folders.sh FOLDER NEWER_FOLDER VERSION NEWER_VERSION
#   (settings: tests/support/harness.sh)
set -euo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
folder=$1 newer_folder=$2 version=$3 newer_version=$4
installer=$folder/bezier-$version-setup.exe
newer_installer=$newer_folder/bezier-$newer_version-setup.exe
newer_staged=$newer_folder/_CPack_Packages/win32/NSIS/bezier-$newer_version-setup
staged=$folder/_CPack_Packages/win32/NSIS/bezier-$version-setup
# shellcheck source=tests/support/wine-installer.sh
source "$(dirname "$0")/../support/wine-installer.sh"
RequireFiles package.installer.make "$installer" "$newer_installer" "$staged/bezier.exe" "$newer_staged/bezier.exe"
StartWine
drive=$WINEPREFIX/drive_c
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/bezier.lnk"
# Line WORD...: the command line as written, waited for; its exit code.
Line() { RunWine "$RunCommandLine" -- "$@"; }
cp "$installer" "$drive/setup.exe"
cp "$newer_installer" "$drive/newer-setup.exe"

# InstalledIn FOLDER VERSION STAGED: the files of STAGED in C:\FOLDER, and the
# entry and the shortcut naming it, for VERSION.
InstalledIn() {
  local where=$1 want=$2 from=$3 file
  local windows="C:\\${where//\//\\}"
  for file in LICENSE.txt README.txt bezier-replay.exe bezier.exe; do
    cmp -s "$drive/$where/$file" "$from/$file" || Fail "$windows\\$file is not $want's"
  done
  [ -f "$drive/$where/uninstall.exe" ] || Fail "no uninstall.exe in $windows"
  Expect "the entry's InstallLocation" "$(EntryValue InstallLocation)" "$windows"
  Expect "the entry's DisplayVersion" "$(EntryValue DisplayVersion)" "$want"
  grep -aqF "$windows\\bezier.exe" "$shortcut" || Fail "the shortcut does not name $windows\\bezier.exe"
  # The size "Apps & features" shows: the folder's files, uninstall.exe too, in KiB.
  local bytes
  bytes=$(cat "$drive/$where"/* | wc -c)
  Expect "the entry's EstimatedSize" "$(EntryValue EstimatedSize)" "$(printf '0x%x' $((bytes / 1024)))"
}

Line 'C:\setup.exe' /S '/D=C:\Tools\bezier' || Fail "installing into C:\\Tools\\bezier ended with $?"
WaitWine
InstalledIn Tools/bezier "$version" "$staged"
Line 'C:\newer-setup.exe' /S || Fail "the newer installer, plain /S, ended with $?"
WaitWine
InstalledIn Tools/bezier "$newer_version" "$newer_staged"
[ ! -e "$drive/Program Files/bezier" ] || Fail "the upgrade made C:\\Program Files\\bezier"
Note "installed $version with /D=C:\\Tools\\bezier; $newer_version with plain /S updated that folder"

Line 'C:\newer-setup.exe' /S '/D=C:\Other\bezier' || Fail "installing into C:\\Other\\bezier ended with $?"
WaitWine
InstalledIn Other/bezier "$newer_version" "$newer_staged"
[ ! -e "$drive/Tools" ] || Fail "C:\\Tools is left after installing into C:\\Other\\bezier: $(find "$drive/Tools")"
Line 'C:\newer-setup.exe' /S '/D=C:\Tools\bezier' || Fail "installing back into C:\\Tools\\bezier ended with $?"
WaitWine
InstalledIn Tools/bezier "$newer_version" "$newer_staged"
[ ! -e "$drive/Other" ] || Fail "C:\\Other is left after installing into C:\\Tools\\bezier: $(find "$drive/Other")"
Note "into C:\\Other\\bezier and back into C:\\Tools\\bezier: each time the one installation, the other removed"

# A copy of the installation in another folder, and its uninstaller run there.
mkdir -p "$drive/Stray"
cp -r "$drive/Tools/bezier" "$drive/Stray/bezier"
Line 'C:\Stray\bezier\uninstall.exe' /S '_?=C:\Stray\bezier' || Fail "the stray uninstaller ended with $?"
WaitWine
[ ! -e "$drive/Stray/bezier" ] || Fail "the stray copy's uninstaller left: $(find "$drive/Stray/bezier")"
InstalledIn Tools/bezier "$newer_version" "$newer_staged"
Note "the uninstaller of a copy in C:\\Stray\\bezier removed that copy, and left the installation, its entry and shortcut"

# As a deployment tool runs an entry: UninstallString, with /S appended.
uninstall=$(EntryValue UninstallString)
Expect "UninstallString" "$uninstall" '"C:\Tools\bezier\uninstall.exe"'
temp=$(find "$drive/users" -maxdepth 2 -type d -name Temp | head -n 1)
temp_before=$(cd "$temp" && ls -A)
Line "$uninstall" /S || Fail "$uninstall /S ended with $?"
WaitWine
left=$(find "$drive" -iname '*bezier*')
[ -z "$left" ] || Fail "left after $uninstall /S: $left"
if RunWine reg query "$UninstallKey" >/dev/null 2>&1; then Fail "the entry is there after $uninstall /S"; fi
[ ! -e "$drive/Tools" ] || Fail "C:\\Tools is left after $uninstall /S"
temp_new=$(comm -13 <(echo "$temp_before") <(cd "$temp" && ls -A))
[ "$(echo "$temp_new" | grep -c .)" -eq 1 ] || Fail "in Temp after $uninstall /S: '$temp_new', expected one copy"
Note "$uninstall /S: nothing left but $temp_new in Temp"

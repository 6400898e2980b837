#!/usr/bin/env bash
# The signed build (make-signed.sh): every Windows file it ships verifies with
# osslsigncode against the certificate it was signed with, SHA-256, and a file
# changed after signing does not; the zip and the installer carry the same
# signed programs; and under Wine the signed installer installs them (with the
# uninstaller, signed before it was packed in) into a folder given as the
# README says, /D= last and unquoted, with a space in it; the installed
# bezier.exe draws the exact picture, and the uninstaller removes it all, the
# folder the installer made above it too.
#   installer-signed.sh FOLDER VERSION EVENTS   (settings: tests/support/harness.sh)
set -euo pipefail
folder=$1 version=$2 events=$3
# shellcheck source=tests/support/wine-installer.sh
source "$(dirname "$0")/../support/wine-installer.sh"
installer=$folder/installer/bezier-$version-setup.exe
zip=$folder/zip/bezier-$version-win32.zip
staged=$folder/installer/_CPack_Packages/win32/NSIS/bezier-$version-setup
RequireFiles package.signed.make "$installer" "$zip" "$folder/cert.pem"

# Verify FILE: osslsigncode's verdict on FILE's signature, against the test's certificate.
Verify() { osslsigncode verify -CAfile "$folder/cert.pem" -in "$1" 2>&1; }
ExpectSigned() {
  local out
  out=$(Verify "$1") || Fail "$(basename "$1") does not verify: $out"
  grep -q '^Signature verification: ok' <<<"$out" || Fail "$(basename "$1"): $out"
  grep -qi 'digest algorithm *: SHA256' <<<"$out" || Fail "$(basename "$1") is not signed with SHA-256: $out"
  grep -q 'CN=bezier test signing' <<<"$out" || Fail "$(basename "$1") is not signed with the test's certificate"
}

ExpectSigned "$installer"
Note "osslsigncode verify of $(basename "$installer"):"
Verify "$installer" | sed 's/^/    /'
unzip -q -o "$zip" -d "$Work/zip"
from_zip=$Work/zip/bezier-$version-win32
for program in bezier.exe bezier-replay.exe; do
  ExpectSigned "$from_zip/$program"
  cmp -s "$from_zip/$program" "$staged/$program" || Fail "the zip's $program is not the installer's"
done
cp "$installer" "$Work/tampered.exe"
printf 'X' | dd of="$Work/tampered.exe" bs=1 seek=2000 conv=notrunc 2>/dev/null
if Verify "$Work/tampered.exe" >"$Work/tampered.out"; then
  Fail "an installer changed after signing still verifies: $(cat "$Work/tampered.out")"
fi
Note "the installer, and the zip's bezier.exe and bezier-replay.exe (the installer's bytes) verify; a changed copy does not"

StartWine
cp "$installer" "$WINEPREFIX/drive_c/signed-setup.exe"
RunWine "$RunCommandLine" -- 'C:\signed-setup.exe' /S '/D=C:\Signed Tools\bezier' ||
  Fail "the signed installer ended with $?"
WaitWine
installed="$WINEPREFIX/drive_c/Signed Tools/bezier"
[ -d "$installed" ] || Fail "nothing in C:\Signed Tools\bezier: /D= with a space was not taken"
location=$(RunWine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\bezier' /v InstallLocation |
  tr -d '\r' | sed -n 's/^ *InstallLocation *REG_SZ *//p')
[ "$location" = 'C:\Signed Tools\bezier' ] || Fail "the entry's InstallLocation is '$location'"
for program in bezier.exe bezier-replay.exe; do
  cmp -s "$installed/$program" "$from_zip/$program" || Fail "the installed $program is not the signed one"
done
ExpectSigned "$installed/uninstall.exe"
# Its signature names it, as the elevation prompt shows it; the installer's
# the program.
grep -q $'^\t*Text description: bezier uninstaller$' <<<"$(Verify "$installed/uninstall.exe")" ||
  Fail "the uninstaller's signature describes it as: $(Verify "$installed/uninstall.exe" | grep -i 'text description')"
grep -q $'^\t*Text description: bezier$' <<<"$(Verify "$installer")" ||
  Fail "the installer's signature describes it as: $(Verify "$installer" | grep -i 'text description')"
Note "installed into C:\Signed Tools\bezier: the signed programs and a signed uninstaller"
Program=$installed/bezier.exe
ExpectDrawsAndQuits "$events"
WaitWine
Note "the signed bezier.exe drew $(basename "$events") pixel for pixel and Escape ended it with 0"
RunWine "$RunCommandLine" 'Software\Microsoft\Windows\CurrentVersion\Uninstall\bezier' QuietUninstallString ||
  Fail "the uninstaller ended with $?"
WaitUntil 60 "the install folder to go" test ! -e "$installed"
# C:\Signed Tools was made for it, and goes with it; C:\ stays, of course.
WaitUntil 60 "the folder made for it to go" test ! -e "$WINEPREFIX/drive_c/Signed Tools"
[ -d "$WINEPREFIX/drive_c/windows" ] || Fail "the uninstall removed more than it made"
Note "the signed uninstaller removed it, and C:\Signed Tools, which the installer had made for it"

#!/usr/bin/env bash
# Makes the zip and the installer signed with a throwaway self-signed
# certificate, as a release is made with a real one: a PKCS#12 file whose
# password is in a file (BEZIER_SIGN_PKCS12, BEZIER_SIGN_PASSWORD_FILE). The
# password must appear in no log that the making leaves.
#   make-signed.sh CPACK CONFIG FOLDER
# FOLDER gets cert.pem (for osslsigncode verify -CAfile), zip/ and installer/.
set -euo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
cpack=$1 config=$2 folder=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
# shellcheck source=tests/package/throwaway-certificate.sh
source "$here/throwaway-certificate.sh"
MakeThrowawayCertificate
export BEZIER_SIGN_PKCS12=$PWD/cert.p12 BEZIER_SIGN_PASSWORD_FILE=$PWD/password
bash "$here/make-package.sh" "$cpack" "$config" ZIP "$PWD/zip" .zip >zip.log 2>&1 ||
  { cat zip.log; exit 1; }
bash "$here/make-package.sh" "$cpack" "$config" NSIS "$PWD/installer" -setup.exe >installer.log 2>&1 ||
  { cat installer.log; exit 1; }
cat zip.log installer.log
# cpack keeps makensis's output to itself: makensis again on the same script,
# for the signing of the uninstaller and the installer, to be searched too.
makensis -V4 installer/_CPack_Packages/win32/NSIS/project.nsi >makensis.log 2>&1 ||
  { cat makensis.log; exit 1; }
grep -E 'finalize|^signed' makensis.log
logs=$(find . -name '*.log' -o -name '*Output*')
if grep -l -F -f password $logs; then
  Fail "the password is in the logs above"
fi
echo "no log holds the password: $(echo $logs | wc -w) logs searched"

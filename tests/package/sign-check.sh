#!/usr/bin/env bash
# What packaging/windows/sign.sh refuses, and what it says before a build
# (--check, which scripts/package.sh runs first):
#  - no certificate: the notice that the files will not be signed, and
#    nothing else; with one, no such notice;
#  - a certificate without BEZIER_SIGN_TIMESTAMP_URL: the notice that the
#    signatures end with the certificate, on its last day;
#  - a certificate that has expired, is not valid yet or is not for code
#    signing: refused, for --check and for signing alike, with exit code 2, a
#    message naming the file and its dates, and the file to sign as it was;
#  - a PKCS#12 or password file that is not there: a message naming the
#    setting and the path, for --settings too;
#  - a signature that does not verify against the certificate's chain (a
#    certificate whose issuer it does not carry): exit 1, the file as it was;
#  - a file signed with --description carries that description.
#   sign-check.sh SIGN_SCRIPT PE_FILE WORK_FOLDER
set -euo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
sign=$(realpath "$1") program=$(realpath "$2") work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# shellcheck source=tests/package/throwaway-certificate.sh
source "$here/throwaway-certificate.sh"
FailLater
Utc() { date -u -d "$1" '+%Y-%m-%d %H:%M:%S UTC'; }

# Run WHAT STATUS OUT ERR SETTING=VALUE... -- SIGN_ARGUMENT...: sign.sh with
# only those settings, its exit code, standard output and standard error
# exactly (ERR a pattern: a * ends what is known of a message that quotes
# another tool); program.exe must come out as it went in unless STATUS is 0,
# and nothing else is left in the folder.
Run() {
  local what=$1 status=$2 out=$3 err=$4 settings=() got
  shift 4
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  cp "$program" program.exe
  touch run.start
  got=0
  env -u BEZIER_SIGN_PKCS12 -u BEZIER_SIGN_PKCS11_MODULE -u BEZIER_SIGN_KEY -u BEZIER_SIGN_CERT \
    -u BEZIER_SIGN_PASSWORD_FILE -u BEZIER_SIGN_TIMESTAMP_URL "${settings[@]}" \
    bash "$sign" "$@" >run.out 2>run.err || got=$?
  [ "$got" -eq "$status" ] || Fail "$what: exit $got, expected $status ($(cat run.err))"
  [ "$(cat run.out)" = "$out" ] || Fail "$what: standard output '$(cat run.out)', expected '$out'"
  # shellcheck disable=SC2053
  [[ "$(cat run.err)" == $err ]] || Fail "$what: standard error '$(cat run.err)', expected '$err'"
  if [ "$status" -ne 0 ]; then cmp -s program.exe "$program" || Fail "$what: program.exe was changed"; fi
  local left
  left=$(find . -mindepth 1 -maxdepth 1 -newer run.start ! -name program.exe ! -name 'run.*' \
    -printf '%f\n')
  [ -z "$left" ] || Fail "$what: files left: $left"
}

mkdir good expired early server
(cd good && MakeThrowawayCertificate)
(cd expired && MakeCertificate 20250101000000Z 20250201000000Z codeSigning)
(cd early && MakeCertificate 20990101000000Z 20990201000000Z codeSigning)
(cd server && MakeCertificate 20250101000000Z 20990101000000Z serverAuth)
With() { echo "BEZIER_SIGN_PKCS12=$PWD/$1/cert.p12" "BEZIER_SIGN_PASSWORD_FILE=$PWD/$1/password"; }
good_until=$(Utc "$(openssl x509 -in good/cert.pem -noout -enddate | cut -d= -f2)")

Run "--check without a certificate" 0 \
  "package.sh: not signed: no certificate given (BEZIER_SIGN_PKCS12 or BEZIER_SIGN_PKCS11_MODULE)" "" \
  -- --check
# shellcheck disable=SC2046
Run "--check with a certificate, no timestamp" 0 \
  "package.sh: no timestamp (BEZIER_SIGN_TIMESTAMP_URL): the signatures stop being valid when the certificate expires, on $good_until" \
  "" $(With good) -- --check
# shellcheck disable=SC2046
Run "--check with a certificate and a timestamp server" 0 "" "" $(With good) \
  BEZIER_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/ -- --check

refused=": nothing is signed"
for arguments in --check program.exe; do
  # shellcheck disable=SC2046
  Run "expired, $arguments" 2 "" \
    "sign.sh: the certificate in $PWD/expired/cert.p12 (BEZIER_SIGN_PKCS12) expired on 2025-02-01 00:00:00 UTC (valid from 2025-01-01 00:00:00 UTC to 2025-02-01 00:00:00 UTC)$refused" \
    $(With expired) -- $arguments
  # shellcheck disable=SC2046
  Run "not valid yet, $arguments" 2 "" \
    "sign.sh: the certificate in $PWD/early/cert.p12 (BEZIER_SIGN_PKCS12) is not valid until 2099-01-01 00:00:00 UTC (valid from 2099-01-01 00:00:00 UTC to 2099-02-01 00:00:00 UTC)$refused" \
    $(With early) -- $arguments
  # shellcheck disable=SC2046
  Run "not for code signing, $arguments" 2 "" \
    "sign.sh: the certificate in $PWD/server/cert.p12 (BEZIER_SIGN_PKCS12) is not for code signing (its extended key usage has no Code Signing; valid from 2025-01-01 00:00:00 UTC to 2099-01-01 00:00:00 UTC)$refused" \
    $(With server) -- $arguments
done
for arguments in --check --settings program.exe; do
  Run "no PKCS#12 file, $arguments" 2 "" \
    "sign.sh: BEZIER_SIGN_PKCS12 names $PWD/missing.p12, which is not a file" \
    "BEZIER_SIGN_PKCS12=$PWD/missing.p12" "BEZIER_SIGN_PASSWORD_FILE=$PWD/good/password" -- $arguments
  Run "no password file, $arguments" 2 "" \
    "sign.sh: BEZIER_SIGN_PASSWORD_FILE names $PWD/missing, which is not a file" \
    "BEZIER_SIGN_PKCS12=$PWD/good/cert.p12" "BEZIER_SIGN_PASSWORD_FILE=$PWD/missing" -- $arguments
done

# A certificate its own chain cannot vouch for: issued by a CA the PKCS#12
# file does not hold, and no CA of the system's.
mkdir orphan
(
  cd orphan
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=bezier test CA" -keyout ca.key \
    -out ca.pem 2>/dev/null
  openssl req -new -newkey rsa:2048 -nodes -subj "/CN=bezier test signing" -keyout key.pem \
    -out request.pem 2>/dev/null
  printf 'extendedKeyUsage = codeSigning\n' >use.cnf
  openssl x509 -req -in request.pem -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile use.cnf -out cert.pem 2>/dev/null
  openssl rand -hex 16 >password
  openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout file:password
)
# shellcheck disable=SC2046
Run "a signature that does not verify" 1 "" "sign.sh: the signature of program.exe does not verify:*" \
  $(With orphan) -- program.exe

# shellcheck disable=SC2046
Run "signing with a description" 0 "signed program.exe" "" $(With good) -- \
  --description "bezier uninstaller" program.exe
osslsigncode verify -CAfile good/cert.pem -in program.exe >verify.out 2>&1 ||
  Fail "the signed file does not verify: $(cat verify.out)"
grep -q '^	*Text description: bezier uninstaller$' verify.out ||
  Fail "the signature's description: $(grep -i description verify.out)"

Verdict
echo "sign-check: notices with and without a certificate; expired, early, other-use and" \
  "missing-file settings refused before signing; a signature that does not verify fails"

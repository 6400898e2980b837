#!/usr/bin/env bash
# Signs Windows executables in place (Authenticode, SHA-256) with osslsigncode,
# when the environment names a certificate:
#   BEZIER_SIGN_PKCS12         a PKCS#12 file holding the certificate and its key
#   BEZIER_SIGN_PKCS11_MODULE  or a PKCS#11 module, for a key on a token or an HSM,
#   BEZIER_SIGN_KEY              with the key's PKCS#11 URI or id
#   BEZIER_SIGN_CERT             and its certificate chain (PEM)
#   BEZIER_SIGN_PKCS11_ENGINE    and OpenSSL's engine for it, when not the default
#   BEZIER_SIGN_PASSWORD_FILE  a file holding the PKCS#12 password or the token's
#                              PIN; the password itself never goes on a command
#                              line nor into a log
#   BEZIER_SIGN_TIMESTAMP_URL  an RFC 3161 timestamp server, when one is to be used
# Without BEZIER_SIGN_PKCS12 or BEZIER_SIGN_PKCS11_MODULE it signs nothing and
# says nothing (scripts/package.sh says once that the build is unsigned).
#   sign.sh FILE...
#   sign.sh --settings   prints what names the signature (no password), for
#                        whoever keeps signed copies, to tell when to sign again
set -euo pipefail

Settings() {
  local file
  echo "pkcs12=${BEZIER_SIGN_PKCS12:-} module=${BEZIER_SIGN_PKCS11_MODULE:-}" \
       "key=${BEZIER_SIGN_KEY:-} engine=${BEZIER_SIGN_PKCS11_ENGINE:-}" \
       "timestamp=${BEZIER_SIGN_TIMESTAMP_URL:-} password-file=${BEZIER_SIGN_PASSWORD_FILE:-}"
  for file in "${BEZIER_SIGN_PKCS12:-}" "${BEZIER_SIGN_CERT:-}"; do
    [ -z "$file" ] || sha256sum "$file"
  done
}
if [ "${1:-}" = --settings ]; then
  Settings
  exit 0
fi

if [ -n "${BEZIER_SIGN_PKCS12:-}" ] && [ -n "${BEZIER_SIGN_PKCS11_MODULE:-}" ]; then
  echo "sign.sh: BEZIER_SIGN_PKCS12 and BEZIER_SIGN_PKCS11_MODULE are both set: give one" >&2
  exit 2
fi
if [ -n "${BEZIER_SIGN_PKCS12:-}" ]; then
  with=(-pkcs12 "$BEZIER_SIGN_PKCS12")
elif [ -n "${BEZIER_SIGN_PKCS11_MODULE:-}" ]; then
  if [ -z "${BEZIER_SIGN_KEY:-}" ] || [ -z "${BEZIER_SIGN_CERT:-}" ]; then
    echo "sign.sh: BEZIER_SIGN_PKCS11_MODULE needs BEZIER_SIGN_KEY and BEZIER_SIGN_CERT" >&2
    exit 2
  fi
  with=(-pkcs11module "$BEZIER_SIGN_PKCS11_MODULE" -key "$BEZIER_SIGN_KEY" -certs "$BEZIER_SIGN_CERT")
  [ -z "${BEZIER_SIGN_PKCS11_ENGINE:-}" ] || with+=(-pkcs11engine "$BEZIER_SIGN_PKCS11_ENGINE")
else
  exit 0
fi
# -readpass reads the password from the file: it is in no process's arguments.
[ -z "${BEZIER_SIGN_PASSWORD_FILE:-}" ] || with+=(-readpass "$BEZIER_SIGN_PASSWORD_FILE")
[ -z "${BEZIER_SIGN_TIMESTAMP_URL:-}" ] || with+=(-ts "$BEZIER_SIGN_TIMESTAMP_URL")

for file in "$@"; do
  signed=$file.signing
  rm -f "$signed"
  if ! osslsigncode sign "${with[@]}" -h sha256 -n bezier -in "$file" -out "$signed" >"$signed.log" 2>&1; then
    echo "sign.sh: osslsigncode could not sign $file:" >&2
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    exit 1
  fi
  rm -f "$signed.log"
  mv "$signed" "$file"
  echo "signed $file"
done

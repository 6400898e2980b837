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
# says nothing. A certificate that has expired, is not valid yet or is not
# for code signing is refused before anything is signed, and every signed file
# is verified at once, against the certificate's chain and the system's CAs.
#   sign.sh [--description TEXT] FILE...   signs; TEXT is what the signature
#                        calls the file (Windows' elevation prompt shows it),
#                        "bezier" unless given
#   sign.sh --check      what scripts/package.sh runs before it builds: the
#                        settings and the certificate checked, and a notice when
#                        nothing will be signed or no timestamp is asked for
#   sign.sh --settings   prints what names the signature (no password), for
#                        whoever keeps signed copies, to tell when to sign again
set -euo pipefail

# Every file a setting names must be there: the message names the setting.
CheckFiles() {
  local setting path
  for setting in BEZIER_SIGN_PKCS12 BEZIER_SIGN_CERT BEZIER_SIGN_PASSWORD_FILE; do
    path=${!setting:-}
    if [ -n "$path" ] && [ ! -f "$path" ]; then
      echo "sign.sh: $setting names $path, which is not a file" >&2
      exit 2
    fi
  done
}

Settings() {
  local file
  echo "pkcs12=${BEZIER_SIGN_PKCS12:-} module=${BEZIER_SIGN_PKCS11_MODULE:-}" \
       "key=${BEZIER_SIGN_KEY:-} engine=${BEZIER_SIGN_PKCS11_ENGINE:-}" \
       "timestamp=${BEZIER_SIGN_TIMESTAMP_URL:-} password-file=${BEZIER_SIGN_PASSWORD_FILE:-}"
  for file in "${BEZIER_SIGN_PKCS12:-}" "${BEZIER_SIGN_CERT:-}"; do
    [ -z "$file" ] || sha256sum "$file"
  done
}

# The certificates (PEM) the signature carries, the signer's first: from the
# PKCS#12 file, or BEZIER_SIGN_CERT beside a token's key.
Chain() {
  if [ -n "${BEZIER_SIGN_PKCS12:-}" ]; then
    local password=(-passin pass:)
    [ -z "${BEZIER_SIGN_PASSWORD_FILE:-}" ] || password=(-passin "file:$BEZIER_SIGN_PASSWORD_FILE")
    openssl pkcs12 -in "$BEZIER_SIGN_PKCS12" "${password[@]}" -nokeys 2>/dev/null ||
      { echo "sign.sh: cannot read the certificates of $BEZIER_SIGN_PKCS12 (BEZIER_SIGN_PKCS12)" \
             "with the password of ${BEZIER_SIGN_PASSWORD_FILE:-no password file}" >&2; exit 2; }
  else
    cat "$BEZIER_SIGN_CERT"
  fi
}

# The signer's certificate: the one whose key signs, the PKCS#12 file's own
# (-clcerts), or the first of BEZIER_SIGN_CERT.
Signer() {
  if [ -n "${BEZIER_SIGN_PKCS12:-}" ]; then
    Chain | openssl x509 2>/dev/null
  else
    openssl x509 -in "$BEZIER_SIGN_CERT" 2>/dev/null
  fi
}

UtcDate() { date -u -d "$1" '+%Y-%m-%d %H:%M:%S UTC'; }

# Refuses a certificate that cannot make a signature Windows accepts today.
CheckCertificate() {
  local file setting pem start end from until now
  if [ -n "${BEZIER_SIGN_PKCS12:-}" ]; then
    file=$BEZIER_SIGN_PKCS12 setting=BEZIER_SIGN_PKCS12
  else
    file=$BEZIER_SIGN_CERT setting=BEZIER_SIGN_CERT
  fi
  pem=$(Signer) || { echo "sign.sh: no certificate in $file ($setting)" >&2; exit 2; }
  start=$(openssl x509 -noout -startdate <<<"$pem") start=${start#notBefore=}
  end=$(openssl x509 -noout -enddate <<<"$pem") end=${end#notAfter=}
  from=$(UtcDate "$start") until=$(UtcDate "$end")
  now=$(date -u +%s)
  if [ "$(date -u -d "$end" +%s)" -le "$now" ]; then
    echo "sign.sh: the certificate in $file ($setting) expired on $until (valid from $from" \
         "to $until): nothing is signed" >&2
    exit 2
  fi
  if [ "$(date -u -d "$start" +%s)" -gt "$now" ]; then
    echo "sign.sh: the certificate in $file ($setting) is not valid until $from (valid from" \
         "$from to $until): nothing is signed" >&2
    exit 2
  fi
  if ! openssl x509 -noout -ext extendedKeyUsage <<<"$pem" 2>/dev/null | grep -q 'Code Signing'; then
    echo "sign.sh: the certificate in $file ($setting) is not for code signing (its extended" \
         "key usage has no Code Signing; valid from $from to $until): nothing is signed" >&2
    exit 2
  fi
  Expires=$until
}

if [ "${1:-}" = --settings ]; then
  CheckFiles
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
  if [ "${1:-}" = --check ]; then
    echo "package.sh: not signed: no certificate given (BEZIER_SIGN_PKCS12 or BEZIER_SIGN_PKCS11_MODULE)"
  fi
  exit 0
fi
CheckFiles
CheckCertificate
if [ "${1:-}" = --check ]; then
  [ -n "${BEZIER_SIGN_TIMESTAMP_URL:-}" ] ||
    echo "package.sh: no timestamp (BEZIER_SIGN_TIMESTAMP_URL): the signatures stop being valid" \
         "when the certificate expires, on $Expires"
  exit 0
fi
# -readpass reads the password from the file: it is in no process's arguments.
[ -z "${BEZIER_SIGN_PASSWORD_FILE:-}" ] || with+=(-readpass "$BEZIER_SIGN_PASSWORD_FILE")
[ -z "${BEZIER_SIGN_TIMESTAMP_URL:-}" ] || with+=(-ts "$BEZIER_SIGN_TIMESTAMP_URL")
description=bezier
if [ "${1:-}" = --description ]; then
  description=$2
  shift 2
fi

# What a signature is verified against: the certificate's own chain, and the
# system's CAs for a chain that ends in one of them (and for the timestamp).
trusted=$(mktemp)
trap 'rm -f "$trusted"' EXIT
Chain >"$trusted"
[ ! -f /etc/ssl/certs/ca-certificates.crt ] || cat /etc/ssl/certs/ca-certificates.crt >>"$trusted"
verify=(-CAfile "$trusted")
[ -z "${BEZIER_SIGN_TIMESTAMP_URL:-}" ] || verify+=(-TSA-CAfile "$trusted")

for file in "$@"; do
  signed=$file.signing
  rm -f "$signed"
  if ! osslsigncode sign "${with[@]}" -h sha256 -n "$description" -in "$file" -out "$signed" \
       >"$signed.log" 2>&1; then
    echo "sign.sh: osslsigncode could not sign $file:" >&2
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    exit 1
  fi
  if ! osslsigncode verify "${verify[@]}" -in "$signed" >"$signed.log" 2>&1; then
    echo "sign.sh: the signature of $file does not verify:" >&2
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    exit 1
  fi
  rm -f "$signed.log"
  mv "$signed" "$file"
  echo "signed $file"
done

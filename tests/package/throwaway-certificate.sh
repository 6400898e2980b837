#!/usr/bin/env bash
# Sourced by the signing tests. MakeThrowawayCertificate: in the current
# folder, a self-signed code-signing certificate for two days, cert.pem, and
# cert.p12 holding it with its key under a random password kept in the file
# password, as a release's PKCS#12 file and password file are kept.
MakeThrowawayCertificate() {
  openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=bezier test signing" \
    -addext "extendedKeyUsage=codeSigning" -keyout key.pem -out cert.pem 2>/dev/null
  openssl rand -hex 16 >password
  openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout file:password
  rm key.pem
}

# MakeCertificate FROM UNTIL USE: the same files, for a self-signed certificate
# valid from FROM until UNTIL (openssl's YYYYMMDDHHMMSSZ) whose extended key
# usage is USE (codeSigning, serverAuth, ...): one that has expired, is not
# valid yet or is for another use.
MakeCertificate() {
  local from=$1 until=$2 use=$3 ca
  ca=$(mktemp -d)
  printf '%s\n' '[ca]' 'default_ca = here' '[here]' "database = $ca/index.txt" \
    "new_certs_dir = $ca" "serial = $ca/serial" 'default_md = sha256' 'policy = any' \
    '[any]' 'commonName = supplied' '[use]' "extendedKeyUsage = $use" >"$ca/ca.cnf"
  touch "$ca/index.txt"
  echo 01 >"$ca/serial"
  openssl req -new -newkey rsa:2048 -nodes -subj "/CN=bezier test signing" -keyout key.pem \
    -out "$ca/request.pem" 2>/dev/null
  openssl ca -batch -selfsign -config "$ca/ca.cnf" -keyfile key.pem -in "$ca/request.pem" \
    -out cert.pem -startdate "$from" -enddate "$until" -extensions use 2>/dev/null
  openssl rand -hex 16 >password
  openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout file:password
  rm -rf key.pem "$ca"
}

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

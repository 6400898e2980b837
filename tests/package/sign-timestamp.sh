#!/usr/bin/env bash
# A timestamp server named in BEZIER_SIGN_TIMESTAMP_URL is asked (RFC 3161,
# a POST of application/timestamp-query to that very address), and when it
# does not answer with a timestamp the signing fails, leaving the file as it
# was: a release is never quietly made without the timestamp it asked for.
# The server is a local one of the test's own, on a port the system picks,
# that records the request and answers 500 (there is no network here).
#   sign-timestamp.sh SIGN_SCRIPT PE_FILE WORK_FOLDER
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
MakeThrowawayCertificate
cp "$program" program.exe

python3 - >port 2>server.log <<'PYTHON' &
import http.server, sys

class Refuse(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        with open("request", "w") as out:
            out.write(f"{self.command} {self.path} {self.headers.get('Content-Type')}\n")
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_response(500)
        self.end_headers()

server = http.server.HTTPServer(("127.0.0.1", 0), Refuse)
print(server.server_address[1], flush=True)
server.handle_request()
PYTHON
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s port ] && break; sleep 0.1; done
[ -s port ] || Fail "the test's server did not start: $(cat server.log)"
url=http://127.0.0.1:$(cat port)/timestamp

status=0
BEZIER_SIGN_PKCS12=$PWD/cert.p12 BEZIER_SIGN_PASSWORD_FILE=$PWD/password BEZIER_SIGN_TIMESTAMP_URL=$url \
  bash "$sign" program.exe >sign.out 2>&1 || status=$?
[ "$status" -ne 0 ] || Fail "signing succeeded without its timestamp: $(cat sign.out)"
grep -q "could not sign program.exe" sign.out || Fail "sign.sh said: $(cat sign.out)"
[ "$(cat request 2>/dev/null)" = "POST /timestamp application/timestamp-query" ] ||
  Fail "the server got '$(cat request 2>/dev/null)', expected the timestamp query at $url"
cmp -s program.exe "$program" || Fail "the failed signing changed the file"
left=$(find . -mindepth 1 ! -name cert.pem ! -name password ! -name cert.p12 \
  ! -name program.exe ! -name port ! -name server.log ! -name request ! -name sign.out)
[ -z "$left" ] || Fail "files left: $left"
if grep -q -F -f password sign.out; then Fail "the password is in sign.sh's output"; fi
echo "the timestamp query went to $url; its refusal failed the signing (exit $status) and left the file alone"

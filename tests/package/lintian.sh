#!/usr/bin/env bash
# Debian's package checker on the .deb: any error or warning fails the test;
# informational tags are shown and let through.
#   lintian.sh PACKAGE_FOLDER
set -uo pipefail
debs=("$1"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no .deb in $1" >&2; exit 1; }
timeout 240 lintian --fail-on error,warning --display-info --pedantic "${debs[0]}"
status=$?
[ $status -eq 0 ] || { echo "FAIL: lintian found errors or warnings in $(basename "${debs[0]}") (exit $status)" >&2; exit 1; }
echo "lintian: no errors, no warnings in $(basename "${debs[0]}")"

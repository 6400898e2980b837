#!/usr/bin/env bash
# Debian's package checker on the .deb: any error or warning fails the test;
# informational tags are shown and let through.
#   lintian.sh PACKAGE_FOLDER
set -uo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
# shellcheck source=tests/package/find-package.sh
. "$(dirname "$0")/find-package.sh"
FindPackage "$1" .deb
timeout 240 lintian --fail-on error,warning --display-info --pedantic "$Package"
status=$?
[ $status -eq 0 ] || Fail "lintian found errors or warnings in $(basename "$Package") (exit $status)"
echo "lintian: no errors, no warnings in $(basename "$Package")"

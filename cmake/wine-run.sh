#!/usr/bin/env bash
# Runs a Windows executable under Wine without any dialog or debug chatter, so
# tests need no user setup. It runs in the prefix WINEPREFIX names, as it is;
# without one, in the prefix shared by all of this user's builds and runs
# ($TMPDIR/bezier-wine-UID/shared, made on first use by cmake/wine-prefix.sh).
set -eu
# shellcheck source=cmake/wine-prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$SharedWinePrefix
  MakeWinePrefix "$WINEPREFIX"
fi
exec wine "$@"

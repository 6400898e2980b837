#!/usr/bin/env bash
# Runs a Windows executable under Wine without any dialog or debug chatter, in a
# prefix of the build's own (made on first use), so tests need no user setup.
set -eu
prefix_parent=${BEZIER_WINEPREFIX_DIR:-${TMPDIR:-/tmp}}
export WINEPREFIX=${WINEPREFIX:-$prefix_parent/bezier-wineprefix-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # One process makes the prefix; others wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"

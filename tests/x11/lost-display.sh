#!/usr/bin/env bash
# The X server goes away under the running frame loop: the process says so on
# standard error and ends with exit code 1 instead of hanging (a guard of 60 s).
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
case "$2" in
  shared) StartDisplay ;;
  no-extension) StartDisplay -extension MIT-SHM ;;
  *) Fail "shared or no-extension, not $2" ;;
esac
StartProbe messages
WaitForWindow
StopDisplay
ExpectProbeExit 1
ExpectErrors "bezier: lost the connection to the display"
ExpectNoSegmentLeft

#!/usr/bin/env bash
# Without a display (none named, or one that does not answer) the window is
# not created, the error box only prints and returns at once, and the quit
# message still comes back through the queue.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
for display in "" ":65000"; do
  code=0
  if [ -z "$display" ]; then
    env -u DISPLAY timeout 10 "${Emulator[@]}" "$Probe" no-display >"$Work/probe.out" 2>"$Work/probe.err" || code=$?
  else
    DISPLAY=$display timeout 10 "${Emulator[@]}" "$Probe" no-display >"$Work/probe.out" 2>"$Work/probe.err" || code=$?
  fi
  [ "$code" = 1 ] || Fail "DISPLAY=\"$display\": ended with $code, not the failed start-up's 1"
  ExpectOutput "$Here/expected/no-display.txt"
  ExpectErrors "Startup failed."
done

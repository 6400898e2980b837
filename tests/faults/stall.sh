#!/usr/bin/env bash
# A stalled X server: stopped (SIGSTOP) for 3 s while the program runs, just
# after a burst of clicks so the program may be waiting in a round trip, then
# continued. Input sent while it is stopped waits in the server's connection
# and becomes events once it runs again, so it is drawn too. The program is
# still running afterwards, draws what is sent after the resume, and its
# client area is the replay of everything sent.
#   E2E_BUILD=build/native|build/windows-i686 tests/faults/stall.sh
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

# Clicks at spots of their own along a row from (x, y), each pressed and
# released a few pixels apart so it draws a short line.
Clicks() {
  awk -v n="$1" -v x0="$2" -v y0="$3" 'BEGIN {
    for (i = 0; i < n; i++) printf "down %d %d\nup %d %d\n", x0 + 12 * i, y0, x0 + 12 * i + 5, y0 + 9
  }'
}
Clicks 60 40 100 >"$Work/before"
Clicks 30 40 400 >"$Work/during"
Clicks 30 40 700 >"$Work/after"

OpenWindow
: >"$Work/nothing"
ExpectClientShows "$Work/nothing" 30

DriveBurst "$Work/before"
kill -STOP "$XvfbPid"
stopped=$SECONDS
# Sent while the server is stopped: xdotool's requests wait in its connection.
( trap - EXIT; DriveBurst "$Work/during" ) &
sender=$!
sleep 3
ExpectRunning
kill -CONT "$XvfbPid"
wait "$sender" || Fail "the input sent during the stop was not taken"
Note "the X server was stopped for $((SECONDS - stopped)) s"

cat "$Work/before" "$Work/during" >"$Work/so-far"
ExpectClientShows "$Work/so-far" 60
DriveBurst "$Work/after"
cat "$Work/so-far" "$Work/after" >"$Work/everything"
ExpectClientShows "$Work/everything" 60

EscapeEndsWithZero
Note "still running after the stall; everything sent, during the stop too, is drawn"

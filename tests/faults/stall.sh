#!/usr/bin/env bash
# A stalled X server: stopped (SIGSTOP) for 3 s while the program runs, just
# after a burst of clicks so the program may be waiting in a round trip, then
# continued. Input sent while it is stopped waits in the server's connection
# and becomes events once it runs again, so it is drawn too. The program is
# still running afterwards, draws what is sent after the resume, and its
# client area is the replay of everything sent.
#   E2E_BUILD=build/native|build/windows-i686 tests/faults/stall.sh
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/../e2e/harness.sh"

# Clicks at spots of their own along a row from (x, y), each pressed and
# released a few pixels apart so it draws a short line.
Clicks() {
  awk -v n="$1" -v x0="$2" -v y0="$3" 'BEGIN {
    for (i = 0; i < n; i++) printf "down %d %d\nup %d %d\n", x0 + 12 * i, y0, x0 + 12 * i + 5, y0 + 9
  }'
}
Clicks 60 40 100 >"$WORK/before"
Clicks 30 40 400 >"$WORK/during"
Clicks 30 40 700 >"$WORK/after"

OpenWindow
: >"$WORK/nothing"
ExpectClientShows "$WORK/nothing" 30

DriveBurst "$WORK/before"
kill -STOP "$XVFB_PID"
stopped=$SECONDS
# Sent while the server is stopped: xdotool's requests wait in its connection.
( trap - EXIT; DriveBurst "$WORK/during" ) &
sender=$!
sleep 3
ExpectRunning
kill -CONT "$XVFB_PID"
wait "$sender" || Fail "the input sent during the stop was not taken"
Note "the X server was stopped for $((SECONDS - stopped)) s"

cat "$WORK/before" "$WORK/during" >"$WORK/so-far"
ExpectClientShows "$WORK/so-far" 60
DriveBurst "$WORK/after"
cat "$WORK/so-far" "$WORK/after" >"$WORK/everything"
ExpectClientShows "$WORK/everything" 60

EscapeEndsWithZero
Note "still running after the stall; everything sent, during the stop too, is drawn"

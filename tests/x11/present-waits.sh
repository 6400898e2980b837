#!/usr/bin/env bash
# StretchDIBits returns only once the X server has read the surface: with the
# server stopped (SIGSTOP), a presentation of a new dot does not return, and
# it returns once the server goes on (SIGCONT). A layer that only flushed its
# request would return at once, and the next message could draw into pixels
# the server had not read yet.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartProbe present-on "$Work/go"
WaitForLine ready
kill -STOP "$XvfbPid"
touch "$Work/go"
WaitForLine presenting
sleep 1  # time enough for a call that does not wait to have returned
stopped=$(grep -c '^presented' "$Work/probe.out" || true)
kill -CONT "$XvfbPid"
[ "$stopped" = 0 ] || Fail "StretchDIBits returned while the X server was stopped"
WaitForLine presented=1024
timeout 10 xdotool mousemove 5 5 key Escape
ExpectProbeExit 0

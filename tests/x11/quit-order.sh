#!/usr/bin/env bash
# The quit message is retrieved after every message already waiting: the one
# the layer has translated for a peek, and the events still in the X queue.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartProbe quit-order "$Work/go"
WaitForWindow
# xdotool closes its connection with a round trip, so when it has ended the
# server has queued all of these events for the probe.
timeout 10 xdotool mousemove 100 200 click 1 mousemove 300 400 click 1 key Up
touch "$Work/go"
ExpectProbeExit 5  # the quit message's code, as the program's exit code
ExpectOutput "$Here/expected/quit-order.txt"

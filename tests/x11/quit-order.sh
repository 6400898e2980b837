# The quit message is retrieved after every message already waiting: the one
# the layer has translated for a peek, and the events still in the X queue.
. "$(dirname "$0")/lib.sh"
start_xvfb -screen 0 1600x1200x24
start_probe quit-order "$WORK/go"
wait_for_window "$TITLE"
# xdotool closes its connection with a round trip, so when it has ended the
# server has queued all of these events for the probe.
timeout 10 xdotool mousemove 100 200 click 1 mousemove 300 400 click 1 key Up
touch "$WORK/go"
wait_probe 0
expect_output "$HERE/expected/quit-order.txt"

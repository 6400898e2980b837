# The X server goes away under the running frame loop: the process says so on
# standard error and ends with exit code 1 at once, instead of hanging.
. "$(dirname "$0")/lib.sh"
case "$2" in
  shared) start_xvfb -screen 0 1600x1200x24 ;;
  no-extension) start_xvfb -screen 0 1600x1200x24 -extension MIT-SHM ;;
  *) fail "shared or no-extension, not $2" ;;
esac
start_probe messages
wait_for_window "$TITLE"
kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
# A killed server leaves its lock and socket behind.
rm -f "/tmp/.X$XVFB_NUMBER-lock" "/tmp/.X11-unix/X$XVFB_NUMBER"
for _ in $(seq 100); do kill -0 "$PROBE_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PROBE_PID" 2>/dev/null && fail "still running 10 s after the display went away"
wait_probe 1
expect_errors "bezier: lost the connection to the display"
expect_no_segment_left

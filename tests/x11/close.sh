# The window manager's close request becomes WM_CLOSE, whose default
# processing destroys the window and sends WM_DESTROY from inside; afterwards
# the presentation, ReleaseDC and DestroyWindow find no window and fail quietly.
. "$(dirname "$0")/lib.sh"
start_xvfb -screen 0 1600x1200x24
start_probe messages
wait_for_window "$TITLE"
timeout 10 xdotool mousemove 30 40 click 1
timeout 10 "$PROBE" close "$TITLE" || fail "could not send the close request"
wait_probe 0
expect_output "$HERE/expected/close.txt"
expect_errors ""

# Made larger than 1280 x 1024 (here without a window manager, as one might
# anyway), the window still has a 1280 x 1024 client area: presses and
# releases at x >= 1280 or y >= 1024 inside it are dropped, those inside the
# client area arrive as before.
. "$(dirname "$0")/lib.sh"
start_xvfb -screen 0 1600x1200x24
start_probe messages
wait_for_window "$TITLE"
timeout 10 xdotool search --name "^$TITLE\$" windowsize --sync %1 1600 1200 ||
  fail "could not resize the window"
timeout 10 xwininfo -name "$TITLE" >"$WORK/xwininfo.out"
grep -qFx "  Width: 1600" "$WORK/xwininfo.out" && grep -qFx "  Height: 1200" "$WORK/xwininfo.out" ||
  fail "the window is not 1600 x 1200: $(cat "$WORK/xwininfo.out")"
timeout 20 xdotool \
  mousemove 1280 100 click 1 \
  mousemove 100 1024 click 1 \
  mousemove 1500 1100 click 1 \
  mousemove 1279 1023 click 1 \
  mousemove 700 300 mousedown 1 mousemove 1300 300 mouseup 1 \
  mousemove 1599 5 mousedown 1 mousemove 20 10 mouseup 1 \
  key Escape
wait_probe 0
expect_output "$HERE/expected/resize.txt"
expect_errors ""

# A display whose pixels are not 32-bit 0xRRGGBB words fails the start-up; the
# connection stays open, so the error box shows there until it is dismissed by
# a click, a key or the window manager's close request.
. "$(dirname "$0")/lib.sh"
while read -r depth dismissal; do
  start_xvfb -screen 0 1600x1200x"$depth"
  start_probe startup
  wait_for_window Error
  case "$dismissal" in
    click) timeout 10 xdotool mousemove 800 600 click 1 ;;
    key) timeout 10 xdotool mousemove 800 600 key space ;;
    close) timeout 10 "$PROBE" close Error ;;
  esac
  wait_probe 0
  expect_output "$HERE/expected/depth.txt"
  expect_errors "Startup failed."
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
done <<'CASES'
16 click
8 key
15 close
CASES

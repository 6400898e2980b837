#!/usr/bin/env bash
# Bursts of clicks far faster than the frame loop takes them: every press and
# release arrives, in order, none lost or merged. First real clicks from the
# input device at one place, then clicks sent all at once, each at its own place.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartProbe messages
WaitForWindow
# The start-up of input.txt, the clicks, then its Escape and shutdown.
sed '/^ShowWindow /q' "$Here/expected/input.txt" >"$Work/expected.txt"
for _ in $(seq 500); do
  echo "dispatched WM_LBUTTONDOWN wParam=0x1 lParam=0x007b0141"
  echo "dispatched WM_LBUTTONUP wParam=0x0 lParam=0x007b0141"
done >>"$Work/expected.txt"
for i in $(seq 0 499); do
  lparam=$(printf '0x%08x' $(( (((i * 91) % 1024) << 16) | ((i * 37) % 1280) )))
  echo "dispatched WM_LBUTTONDOWN wParam=0x1 lParam=$lparam"
  echo "dispatched WM_LBUTTONUP wParam=0x0 lParam=$lparam"
done >>"$Work/expected.txt"
sed -n '/^dispatched WM_KEYDOWN wParam=0x1b /,$p' "$Here/expected/input.txt" >>"$Work/expected.txt"

timeout 10 xdotool mousemove 321 123 click --repeat 500 --delay 0 1 || Fail "xdotool clicks"
timeout 10 "$Observe" clicks "$WindowId" 500 || Fail "could not send the clicks"
timeout 10 xdotool key Escape || Fail "xdotool key"
ExpectProbeExit 0
ExpectOutput "$Work/expected.txt"

#!/usr/bin/env bash
# A display whose pixels are not 32-bit 0xRRGGBB words fails the start-up; the
# connection stays open, so the error box shows there, titled "Error" (the
# caption is null), with its text and one OK button. Clicks beside the button,
# a right click on it, a press dragged off it, a press beside it dragged onto
# it and other keys leave it up;
# Enter, Space and Escape (wherever the pointer is: the box has the focus), a
# left click on the button and the window manager's close each dismiss it.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
BoxUp() { [ -n "$(WindowsNamed Error --onlyvisible)" ]; }
while read -r depth dismissal; do
  ScreenDepth=$depth StartDisplay
  StartProbe startup
  WaitForWindow Error
  # The button is drawn once the box has handled its exposure.
  for _ in $(seq 50); do
    timeout 10 "$Observe" box "$WindowId" >"$Work/box.out" || Fail "could not read the box"
    grep -v -e '^centre ' -e '^corner ' "$Work/box.out" >"$Work/drawn.out"
    cmp -s "$Here/expected/box.txt" "$Work/drawn.out" && break
    sleep 0.1
  done
  diff -u "$Here/expected/box.txt" "$Work/drawn.out" >&2 || Fail "the box at depth $depth is not as expected"
  read -r _ button_x button_y < <(grep '^centre ' "$Work/box.out")
  read -r _ corner_x corner_y < <(grep '^corner ' "$Work/box.out")

  timeout 10 xdotool mousemove "$corner_x" "$corner_y" click 1 \
    mousemove "$button_x" "$button_y" click 3 mousedown 1 mousemove "$corner_x" "$corner_y" mouseup 1 \
    mousedown 1 mousemove "$button_x" "$button_y" mouseup 1 \
    mousemove 5 5 key a key Tab
  # Time for the box to take them all, had it been going to end on one of them.
  sleep 0.5
  ! HasEnded probe || Fail "the box went away on input that does not dismiss it"
  BoxUp || Fail "the box is no longer shown after input that does not dismiss it"

  case "$dismissal" in
    click) timeout 10 xdotool mousemove "$button_x" "$button_y" click 1 ;;
    close) CloseWindow ;;
    *) timeout 10 xdotool mousemove 5 5 key "$dismissal" ;;
  esac
  ExpectProbeExit 1
  ExpectOutput "$Here/expected/depth.txt"
  ExpectErrors "Startup failed."
  StopDisplay
done <<'CASES'
16 Return
8 space
15 Escape
16 click
8 close
CASES

#!/usr/bin/env bash
# The window taken to another scale while the program draws: moved to a second
# output of another scale (move), or its own output given another scale (live),
# or moved partly onto a second output, where it takes that output's scale
# too, and back onto its own only (back).
# Part of a picture is drawn before, the rest after. After the change the
# window is 1280 x 1024 device pixels on its output (with less than a logical
# pixel's padding at a fractional scale), shows what it showed before, 1:1,
# and the presses after it land on the device pixel under the pointer, corners
# and odd pixels among them: the picture is byte for byte bezier-replay's of
# every press and release the window received, before the change and after.
#   E2E_BUILD=build/native tests/wayland/rescale.sh move|live|back FROM TO
# shellcheck source=tests/wayland/lib.sh
source "$(dirname "$0")/lib.sh"
how=${1:?usage: rescale.sh move|live|back FROM TO} from=${2:?} to=${3:?}
events=$(dirname "$0")

# Logical LENGTH SCALE: device pixels as logical ones, whole on every output here.
Logical() {
  python3 -c "import sys; print(round(float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"
}

# WindowSized: the window's size in device pixels at Scale is the client
# area's, with less than a logical pixel's padding (FindWindow's condition,
# which fails at once).
WindowSized() {
  WindowMapped || return 1
  python3 -c "import sys
width, height, scale = (float(a) for a in sys.argv[1:4])
sys.exit(not (0 <= width * scale - $ClientWidth < scale and 0 <= height * scale - $ClientHeight < scale))" \
    "$FoundWidth" "$FoundHeight" "$Scale"
}

# WindowShownAt X: that size, the window's corner at logical (X, 0).
WindowShownAt() {
  WindowSized && [ "$ClientX" -eq "$1" ] && [ "$ClientY" -eq 0 ]
}

StartCompositor "$from"
ShotOutput=HEADLESS-1
firstWidth=$(Logical "${OutputSize%x*}" "$from")  # the first output's, logical
case $how in
  move | back)
    timeout 10 swaymsg create_output >/dev/null || Fail "sway made no second output"
    timeout 10 swaymsg output HEADLESS-2 resolution "$OutputSize" position "$firstWidth" 0 \
      scale "$to" >/dev/null || Fail "sway could not set up the second output"
    ;;
  live) ;;
  *) Fail "no such change: $how" ;;
esac
StartProgram
FindWindow
: >"$Work/nothing"
ExpectClientShows "$Work/nothing" 30
Drive "$events/rescale-before.events"
ReceivedEvents "$events/rescale-before.events" "$Work/before"
ExpectClientShows "$Work/before" 30

Scale=$to
if [ "$how" = move ]; then
  # The compositor puts a window moved to another output in its middle; once
  # the window has the new scale's size, it goes to that output's corner.
  timeout 10 swaymsg '[app_id="bezier"] move container to output HEADLESS-2' >/dev/null ||
    Fail "sway could not move the window"
  WaitUntil 30 "the window to take its size at scale $to" WindowSized
  timeout 10 swaymsg "[app_id=\"bezier\"] move absolute position $firstWidth 0" >/dev/null ||
    Fail "sway could not place the window"
  WaitUntil 30 "the window at the second output's corner" WindowShownAt "$firstWidth"
  Hand pointer 2
  ShotOutput=HEADLESS-2
elif [ "$how" = back ]; then
  # Its last 100 logical columns on the second output: the surface is on
  # both, and takes the scale of the one it entered last.
  timeout 10 swaymsg "[app_id=\"bezier\"] move absolute position $((firstWidth - 100)) 0" \
    >/dev/null || Fail "sway could not place the window"
  WaitUntil 30 "the window to take its size at scale $to" WindowSized
  Scale=$from
  timeout 10 swaymsg '[app_id="bezier"] move absolute position 0 0' >/dev/null ||
    Fail "sway could not place the window"
  firstWidth=0
  WaitUntil 30 "the window back at its size at scale $from" WindowShownAt 0
else
  timeout 10 swaymsg output HEADLESS-1 scale "$to" >/dev/null || Fail "sway could not set the scale"
  firstWidth=0
  WaitUntil 30 "the window to take its size at scale $to" WindowShownAt 0
fi
FindWindow
ClientX=$((ClientX - $(DevicePixels "$firstWidth")))
ExpectClientShows "$Work/before" 30

Drive "$events/rescale-after.events"
ReceivedEvents "$events/rescale-after.events" "$Work/after"
cat "$Work/before" "$Work/after" >"$Work/received"
ExpectClientShows "$Work/received" 30
EscapeEndsWithZero
Note "after '$how $from $to' the window is 1:1 and the picture the replay's"

#!/usr/bin/env bash
# The program in weston, which offers no server-side decorations, so the
# frame is libdecor's (its cairo plugin). weston runs nested in an X server
# of the test's own (its x11 backend, pixman), its output at the scale given
# and its X window the output's buffer, so the X screen shows weston's device
# pixels 1:1, and the X pointer and keys (xdotool) are weston's input: nested
# in sway, weston's wayland backend passed no pointer events on to its
# clients here. The window has its frame, a title bar above the client area;
# the client area is exactly 1280 x 1024 device pixels of the program's first
# picture; drawn by weston's pointer, it shows byte for byte what
# bezier-replay draws; Escape ends the program.
#   E2E_BUILD=build/native tests/wayland/weston.sh SCALE
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
scale=${1:?usage: weston.sh SCALE}
command -v weston >/dev/null || Fail "weston is not installed (scripts/install-deps.sh)"

ScreenSize=3200x2800
StartDisplay
export XDG_RUNTIME_DIR=$Work/runtime
mkdir -p "$XDG_RUNTIME_DIR" "$Work/home"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$Work/weston.ini" <<EOC
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff404040
EOC
# Its output: room for the program's window and a drag 170 device pixels to
# its right, at either scale.
StartInBackground weston env HOME="$Work/home" weston --config="$Work/weston.ini" \
  --backend=x11-backend.so --use-pixman --width=$((3000 / scale)) --height=$((2600 / scale)) \
  --scale="$scale" --socket=weston-1
WaitUntil 20 "weston to open its socket" test -S "$XDG_RUNTIME_DIR/weston-1"
# A sanitized build's leak check passes over what libdecor's plugin loads.
if [ -n "${E2E_SANITIZED:-}" ]; then
  LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")" && pwd)/libdecor-leaks.supp
  export LSAN_OPTIONS
fi
BEZIER_PLATFORM=wayland WAYLAND_DISPLAY=weston-1 StartProgram

# weston draws its cursor into its output: the pointer goes to the output's
# last pixel first, off the client area, where the cursor's image lies off
# the output.
ShotClient() {
  timeout 10 xdotool mousemove 2999 2599
  sleep 0.05
  ShotScreenClient "$1"
}

# weston places the window where it likes: the client area is found on the
# screen as the 1280 x 1024 black rectangle the program shows first.
BlackClientArea() {
  ExpectRunning
  ClientX=0 ClientY=0
  ShotClient "$Work/screen.rgb"
  local found
  found=$(python3 - "$Work/root.ppm" "$ClientWidth" "$ClientHeight" <<'EOP'
import sys
data = open(sys.argv[1], 'rb').read()
magic, size, depth, pixels = data.split(b'\n', 3)
width, height = map(int, size.split())
w, h = int(sys.argv[2]), int(sys.argv[3])
run = b'\0' * (3 * w)
row = lambda y: pixels[3 * width * y:3 * width * (y + 1)]
for y in range(height - h + 1):
    x = row(y).find(run)
    if x < 0 or x % 3:
        continue
    x //= 3
    # exactly that size: the pixels beside and below are not black
    black = b'\0\0\0'
    if all(row(y + i)[3 * x:3 * (x + w)] == run for i in range(h)) and \
            row(y)[3 * (x + w):3 * (x + w + 1)] != black and \
            (x == 0 or row(y)[3 * (x - 1):3 * x] != black) and \
            row(y + h)[3 * x:3 * (x + 1)] != black:
        print(x, y)
        break
EOP
)
  [ -n "$found" ] || return 1
  read -r ClientX ClientY <<<"$found"
}
# The frame: libdecor's title bar lies above the client area, neither the
# client's black nor weston's background.
Framed() {
  BlackClientArea || return 1
  local above
  above=$(convert "$Work/root.ppm" -crop "1x1+$((ClientX + ClientWidth / 2))+$((ClientY - 8 * scale))" \
    -format '%[hex:p{0,0}]' info:)
  [ "$above" != 000000 ] && [ "$above" != 404040 ]
}
WaitUntil 60 "the client area with libdecor's title bar above it" Framed
Note "the client area is at ($ClientX, $ClientY) on the X screen"
# Drawn by weston's pointer: the corners, and a drag that ends off the window,
# each picture after the first byte for byte bezier-replay's. The X pointer
# first leaves weston's X window (the screen is larger) and comes back:
# without that crossing, weston's x11 backend often gave no client a single
# pointer event (always at scale 2 here), while its keyboard worked.
timeout 10 xdotool mousemove 3150 2750
sleep 0.1
DrawAndExpect "$(dirname "$0")/../e2e/draw.events"
# Escape, through weston's keyboard, ends the program with 0.
EscapeEndsWithZero
Note "weston at scale $scale: libdecor's frame around a client area of ${ClientWidth}x$ClientHeight device pixels"

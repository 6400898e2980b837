#!/usr/bin/env bash
# The program in mutter, which offers no server-side decorations, so the
# frame is libdecor's. mutter runs nested in an X server of the test's own
# (--nested), on one monitor of its debug settings at the scale given, its X
# window that monitor's framebuffer in device pixels, so the X screen shows
# mutter's device pixels as they are, and the X pointer and keys (xdotool)
# are mutter's input. LAYOUT is mutter's: "physical", its default, where a
# window's buffer scale is drawn at the monitor's whole scale; "logical",
# with its experimental scale-monitor-framebuffer, which fractional scales
# need. The window has its frame, a title bar above a client area of
# exactly 1280 x 1024 device pixels; drawn by mutter's pointer, it shows byte
# for byte what bezier-replay draws, the corners of device pixels included;
# Escape ends the program.
#   E2E_BUILD=build/native tests/wayland/mutter.sh SCALE LAYOUT
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
scale=${1:?usage: mutter.sh SCALE physical|logical}
layout=${2:?usage: mutter.sh SCALE physical|logical}
command -v mutter >/dev/null || Fail "mutter is not installed (scripts/install-deps.sh)"

# The monitor: room for the program's window, its title bar and a drag 170
# device pixels to its right at every scale; the X screen is larger, so that
# the X pointer can leave mutter's window.
MonitorWidth=2400 MonitorHeight=2000
# In its logical layout, mutter's X window is the monitor in logical pixels,
# 1920 x 1600 of them: it shows the monitor scaled down, not its device pixels.
if [ "$layout" = logical ]; then
  MonitorWidth=$(python3 -c "print(round(1920 * $scale))") MonitorHeight=$(python3 -c "print(round(1600 * $scale))")
fi
ScreenSize=3200x2800
StartDisplay
export XDG_RUNTIME_DIR=$Work/runtime
mkdir -p "$XDG_RUNTIME_DIR" "$Work/home/.config/glib-2.0/settings"
chmod 700 "$XDG_RUNTIME_DIR"
# Its settings from a keyfile of its own, whatever the user has set.
if [ "$layout" = logical ]; then
  echo "[org/gnome/mutter]" >"$Work/home/.config/glib-2.0/settings/keyfile"
  echo "experimental-features=['scale-monitor-framebuffer']" >>"$Work/home/.config/glib-2.0/settings/keyfile"
fi
# mutter wants a session bus: one of the test's own.
StartInBackground bus dbus-daemon --session --nofork --nopidfile --address="unix:path=$Work/bus"
WaitUntil 10 "the session bus to open its socket" test -S "$Work/bus"
StartInBackground mutter env -i PATH="$PATH" BEZIER_TEST_RUN="${BEZIER_TEST_RUN:-}" HOME="$Work/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
  DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$Work/bus" GSETTINGS_BACKEND=keyfile \
  MUTTER_DEBUG_DUMMY_MODE_SPECS="${MonitorWidth}x$MonitorHeight" MUTTER_DEBUG_DUMMY_MONITOR_SCALES="$scale" \
  mutter --nested --wayland --no-x11 --wayland-display=mutter-1
MutterAnswers() {
  HasEnded mutter && Fail "mutter ended as it started: $(cat "$Work/mutter.err")"
  test -S "$XDG_RUNTIME_DIR/mutter-1"
}
WaitUntil 30 "mutter to open its socket" MutterAnswers
# A sanitized build's leak check passes over what libdecor's plugin loads.
if [ -n "${E2E_SANITIZED:-}" ]; then
  LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")" && pwd)/libdecor-leaks.supp
  export LSAN_OPTIONS
fi
BEZIER_PLATFORM=wayland WAYLAND_DISPLAY=mutter-1 StartProgram

# What the X screen shows of the monitor, in its pixels.
ViewWidth=$MonitorWidth ViewHeight=$MonitorHeight
[ "$layout" = physical ] || ViewWidth=1920 ViewHeight=1600

# mutter draws its cursor into its monitor: the pointer goes to the monitor's
# last pixel first, off the client area, where the cursor's image lies off
# the monitor.
ShotClient() {
  timeout 10 xdotool mousemove $((ViewWidth - 1)) $((ViewHeight - 1))
  sleep 0.05
  ShotScreenClient "$1"
}

# mutter places the window where it likes: the client area is found on the
# monitor as the solid black rectangle the program shows first, and nothing
# else on it is black; in the physical layout exactly 1280 x 1024.
BlackClientArea() {
  ExpectRunning
  ClientX=0 ClientY=0
  ShotClient "$Work/screen.rgb"
  local found
  found=$(python3 - "$Work/root.ppm" "$ViewWidth" "$ViewHeight" <<'EOP'
import sys
data = open(sys.argv[1], 'rb').read()
magic, size, depth, pixels = data.split(b'\n', 3)
width = int(size.split()[0])
w, h = int(sys.argv[2]), int(sys.argv[3])
# Each row as one byte a pixel, 0 where it is black.
lit = bytes([0] + [1] * 255)
left, top, right, bottom, count = w, h, -1, -1, 0
for y in range(h):
    row = pixels[3 * width * y:3 * (width * y + w)]
    channels = [int.from_bytes(row[c::3].translate(lit), 'big') for c in range(3)]
    marks = (channels[0] | channels[1] | channels[2]).to_bytes(w, 'big')
    if b'\0' in marks:
        left, right = min(left, marks.find(b'\0')), max(right, marks.rfind(b'\0'))
        top, bottom = min(top, y), y
        count += marks.count(b'\0')
print(left, top, right - left + 1, bottom - top + 1, count)
EOP
)
  read -r ClientX ClientY BlackWidth BlackHeight count <<<"$found"
  echo "black on the monitor: ${BlackWidth}x$BlackHeight at ($ClientX, $ClientY), $count pixels" >"$Work/found.out"
  [ "$count" = $((BlackWidth * BlackHeight)) ] || return 1
  # mutter's monitor is all black for a moment as it starts: no window yet.
  [ "$BlackWidth" -lt "$ViewWidth" ] || return 1
  # In the logical layout, a window's worth of it (the X screen shows it
  # scaled; the size is checked below).
  [ "$layout" = logical ] && { [ "$BlackWidth" -ge 600 ] && [ "$BlackHeight" -ge 480 ]; return; }
  [ "$BlackWidth" = "$ClientWidth" ] && [ "$BlackHeight" = "$ClientHeight" ]
}
# The frame: libdecor's title bar lies above the client area, neither the
# client's black nor mutter's background.
Framed() {
  BlackClientArea || return 1
  [ "$ClientY" -ge 8 ] || return 1  # no room for a title bar
  local above
  above=$(convert "$Work/root.ppm" -crop "1x1+$((ClientX + ClientWidth / 2))+$((ClientY - 8))" \
    -format '%[hex:p{0,0}]' info:)
  [ "$above" != 000000 ]
}
WaitUntil 60 "the client area, 1280x1024 black device pixels, with libdecor's title bar above it" Framed
Note "the client area is at ($ClientX, $ClientY) on the X screen"
# In the logical layout the X screen shows the window in logical pixels,
# within a pixel's blur at its edges: at a whole scale s, 1280 / s x 1024 / s
# of them (buffer scale s, 1:1 on the monitor, measured by its screen cast);
# at a fractional one, where mutter 43 resamples a viewport (it places the
# window at whole logical pixels), 1280 x 1024, the layer drawing at buffer
# scale 1 as mutter shows X11 windows (the viewport's would be 1024 x 820).
# Not shown 1:1 here, so neither drawn nor compared; Escape ends it.
if [ "$layout" = logical ]; then
  read -r wantWidth wantHeight <<<"$(python3 -c "
s = $scale
whole = s == int(s)
print($ClientWidth // int(s) if whole else $ClientWidth, $ClientHeight // int(s) if whole else $ClientHeight)")"
  if [ $((wantWidth - BlackWidth)) -gt 1 ] || [ $((wantHeight - BlackHeight)) -gt 1 ] ||
    [ "$BlackWidth" -gt "$wantWidth" ] || [ "$BlackHeight" -gt "$wantHeight" ]; then
    Fail "the window shows ${BlackWidth}x$BlackHeight logical pixels at scale $scale, not ${wantWidth}x$wantHeight"
  fi
  EscapeEndsWithZero
  Note "mutter at scale $scale ($layout): the window ${BlackWidth}x$BlackHeight logical pixels black"
  exit 0
fi
# Drawn by mutter's pointer: the corners, and a drag that ends off the
# window, each picture after the first byte for byte bezier-replay's. The X
# pointer first leaves mutter's X window and comes back, as for weston.
timeout 10 xdotool mousemove 3150 2750
sleep 0.1
DrawAndExpect "$(dirname "$0")/../e2e/draw.events"
# Escape, through mutter's keyboard, ends the program with 0.
EscapeEndsWithZero
Note "mutter at scale $scale ($layout): libdecor's frame around a client area of ${ClientWidth}x$ClientHeight device pixels"

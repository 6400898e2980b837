#!/usr/bin/env bash
# The program in kwin, the one compositor here that tells a client its
# fractional scale (wp_fractional_scale_v1). kwin runs nested in an X server
# of the test's own (its X11 windowed backend, QPainter), its output at the
# scale given and its X window the output's buffer, so the X screen shows
# kwin's device pixels 1:1 and the X pointer and keys (xdotool) are kwin's
# input. A window rule puts the program's window at logical (40, 40), a whole
# device pixel at every scale here. Drawn by kwin's pointer, the client area
# shows byte for byte what bezier-replay draws, its corners and last row
# included; Escape ends the program.
#
# kwin hands its clients the X pointer only in whole logical pixels (rounded
# to the nearest), so at scale s the pointer reaches a device pixel c of the
# client area only at logical ceil(c / s), where that lies inside it: every
# pixel at 1, the even ones at 2, four of each five at 1.25. The test presses
# each pixel there (ScreenX below), and the events' far corner is the last
# pixel the pointer reaches.
#   E2E_BUILD=build/native tests/wayland/kwin.sh SCALE
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
scale=${1:?usage: kwin.sh SCALE}
command -v kwin_wayland >/dev/null || Fail "kwin_wayland is not installed (scripts/install-deps.sh)"

# The packaged binary carries a file capability, which a container may refuse
# to execute; a copy has none. Where even the copy cannot run, kwin cannot run
# here: skipped.
cp "$(command -v kwin_wayland)" "$Work/kwin_wayland"
if ! timeout 20 "$Work/kwin_wayland" --version >"$Work/kwin-version.out" 2>&1; then
  echo "kwin_wayland cannot run here: $(cat "$Work/kwin-version.out")"
  exit 77
fi

# Device pixels of LOGICAL at the scale, and the other way round.
Device() { python3 -c "import sys; print(round(float(sys.argv[1]) * float(sys.argv[2])))" "$1" "$scale"; }
Logical() { python3 -c "import sys; print(int(float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$scale"; }

# The output: room for the window at (40, 40) and the drag to client x 1450.
OutputWidth=$(Logical 1600) OutputHeight=$(Logical 1200)
ScreenSize=1700x1300
StartDisplay

# kwin and the program run as the compositor's user (user.sh); the X server
# lets local users in.
# shellcheck source=tests/wayland/user.sh
source "$(dirname "$0")/user.sh"
runtime=$Work/runtime
mkdir -p "$runtime" "$Work/home/.config"
cat >"$Work/home/.config/kwinrulesrc" <<EOC
[General]
count=1
rules=1

[1]
Description=the program at a whole device pixel
wmclass=bezier
wmclassmatch=1
position=40,40
positionrule=2
EOC
GiveToCompositor "$runtime" "$Work/home"
chmod 700 "$runtime"
StartInBackground kwin "${CompositorAs[@]}" env -i HOME="$Work/home" XDG_RUNTIME_DIR="$runtime" PATH="$PATH" \
  DISPLAY="$DISPLAY" KWIN_COMPOSE=Q "$Work/kwin_wayland" --x11-display "$DISPLAY" --socket kwin-1 \
  --width "$OutputWidth" --height "$OutputHeight" --scale "$scale"
KwinAnswers() {
  HasEnded kwin && Fail "kwin ended as it started: $(cat "$Work/kwin.err")"
  test -S "$runtime/kwin-1"
}
WaitUntil 30 "kwin to open its socket" KwinAnswers

# The window's client area, in device pixels of the X screen.
ClientX=$(Device 40) ClientY=$(Device 40)
# The pointer waits over the window before it is shown: the pointer's enter
# (the protocol log) says kwin shows the window and gives it the pointer. It
# moves between two pixels there while waiting, should kwin have missed where
# it came in.
timeout 10 xdotool mousemove $((ClientX + 640)) $((ClientY + 512))
StartInBackground program "${CompositorAs[@]}" env XDG_RUNTIME_DIR="$runtime" \
  WAYLAND_DISPLAY=kwin-1 BEZIER_PLATFORM=wayland WAYLAND_DEBUG=client "${Emulator[@]}" "$Program"
ProgramPid=$BackgroundPid
HasKeyboardAndPointer() {
  ExpectRunning
  timeout 10 xdotool mousemove $((ClientX + 640 + SECONDS % 2 * 5)) $((ClientY + 512))
  grep -q 'wl_pointer@[0-9]*\.enter' "$Work/program.err" &&
    grep -q 'wl_keyboard@[0-9]*\.enter' "$Work/program.err"
}
WaitUntil 60 "kwin to give the window its pointer and keyboard" HasKeyboardAndPointer
# The window shown must be the emulated program's: its process is the emulator.
[ ${#Emulator[@]} -eq 0 ] || ExpectEmulated "$ProgramPid" "${CompositorAs[@]:0:1}" env
# The scale came through wp_fractional_scale_v1, in 120ths.
grep -q "wp_fractional_scale_v1@[0-9]*\.preferred_scale($(Device 120))" "$Work/program.err" ||
  Fail "kwin did not tell the window its scale $scale: $(grep preferred_scale "$Work/program.err")"

# The X pointer's pixel that kwin hands on as the logical pixel whose corner
# lies in client pixel C, the first of them; a pixel of the client area that
# no logical pixel's corner lies in cannot be pressed here.
PointerPixel() {
  python3 - "$1" "$2" "$scale" "$3" <<'EOP'
import math, sys
origin, c, s, size = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
logical = math.ceil(c / s - 1e-9)
if 0 <= c < size and logical * s >= c + 1:
    sys.exit(f"client pixel {c} lies in no logical pixel's corner at scale {s}")
print(origin + round(logical * s))
EOP
}
ScreenX() { PointerPixel "$ClientX" "$1" "$ClientWidth" || Fail "cannot press there"; }
ScreenY() { PointerPixel "$ClientY" "$1" "$ClientHeight" || Fail "cannot press there"; }

# kwin draws no cursor into its output here; the pointer still leaves the
# output for the picture, as the X screen is larger.
ShotClient() {
  timeout 10 xdotool mousemove 1690 1290
  ShotScreenClient "$1"
}

# The drawing test's events, its far corner the last pixel the pointer reaches.
LastPressable() {
  python3 -c "
import math, sys
size, s = int(sys.argv[1]), float(sys.argv[2])
print(max(c for c in range(size) if math.ceil(c / s - 1e-9) * s < c + 1))" "$1" "$scale"
}
lastX=$(LastPressable "$ClientWidth") lastY=$(LastPressable "$ClientHeight")
sed -e "s/ 1279 / $lastX /; s/ 1279\$/ $lastX/; s/ 1023\$/ $lastY/" \
  "$(dirname "$0")/../e2e/draw.events" >"$Work/draw.events"
grep -q "^up $lastX $lastY\$" "$Work/draw.events" || Fail "the far corner is not in the events"
Note "the far corner pressed: ($lastX, $lastY)"
DrawAndExpect "$Work/draw.events"
EscapeEndsWithZero
Note "kwin at scale $scale: the client area is bezier-replay's picture byte for byte"

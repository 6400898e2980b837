# shellcheck shell=bash disable=SC2034 # what it sets is for the scripts that source it
# Sourced by the Wayland tests: the end-to-end harness (tests/support/harness.sh)
# with a real compositor in place of the X server. sway runs headless
# (WLR_BACKENDS=headless) with the pixman renderer, on one output of
# OutputSize device pixels at the scale the test gives; as root it runs as
# nobody, since sway refuses root, and so does the program, which must then
# be able to read the build folder; the test's own clients (root) reach the
# compositor's socket all the same. The hand is wayland-hand, one client with a virtual pointer
# and keyboard, started before the program; the screen is read back with
# grim, the output whole, and cut to the window. The program's window is put
# at the output's corner by the compositor's configuration (a Wayland client
# cannot place itself), so its client area starts at device pixel (0, 0).
#
# What the harness's functions do through xdotool and import is done here
# through the hand and grim: Drive, PressKey, ShotClient, FindWindow,
# CloseWindow and StartProgram are defined again; DrawAndExpect,
# ExpectClientShows, EscapeEndsWithZero and the rest work on them unchanged.
# shellcheck source=tests/support/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/harness.sh"
# display.sh keeps the X tests on X11; the program here picks by itself.
unset BEZIER_PLATFORM

HandProgram=$Build/tests/wayland/wayland-hand
[ -n "${E2E_NATIVE_BUILD:-}" ] && HandProgram=$E2E_NATIVE_BUILD/tests/wayland/wayland-hand
OutputSize=1600x1200
Scale=1
ShotOutput=  # the output ShotClient reads, by name; empty: all of them
SwayLog=
# shellcheck source=tests/wayland/user.sh
source "$(dirname "${BASH_SOURCE[0]}")/user.sh"

# StartCompositor SCALE: sway headless with one output of OutputSize at SCALE,
# the program's window floating at the output's corner without a border;
# exports WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK once it answers, and
# starts the hand.
StartCompositor() {
  command -v sway >/dev/null || Fail "sway is not installed (scripts/install-deps.sh)"
  Scale=$1
  local runtime=$Work/runtime
  mkdir -p "$runtime" "$Work/home"
  cat >"$Work/sway.config" <<EOC
output HEADLESS-1 resolution $OutputSize position 0 0 scale $Scale
default_border none
default_floating_border none
focus_follows_mouse no
for_window [app_id="bezier"] floating enable, move absolute position 0 0
for_window [app_id="cover"] floating enable, move absolute position 0 0
EOC
  GiveToCompositor "$runtime" "$Work/home"
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR=$runtime
  StartInBackground sway "${CompositorAs[@]}" env -i HOME="$Work/home" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
    PATH="$PATH" sway -c "$Work/sway.config"
  SwayLog=$Work/sway.err
  WaitUntil 20 "sway to open its socket" CompositorAnswers
  export WAYLAND_DISPLAY
  SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock)
  export SWAYSOCK
  unset DISPLAY
  StartHand
}

CompositorAnswers() {
  HasEnded sway && Fail "sway ended as it started: $(cat "$Work/sway.err")"
  local socket
  for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
    [ -S "$socket" ] || continue
    WAYLAND_DISPLAY=$(basename "$socket")
    return 0
  done
  return 1
}

# StartHand: wayland-hand, its input and output kept open as HandIn and HandOut.
StartHand() {
  [ -x "$HandProgram" ] || Fail "$HandProgram is missing"
  mkfifo "$Work/hand.commands" "$Work/hand.answers"
  StartInBackground hand bash -c "exec '$HandProgram' <'$Work/hand.commands' >'$Work/hand.answers'"
  exec {HandIn}>"$Work/hand.commands" {HandOut}<"$Work/hand.answers"
  local ready width height
  read -r -t 20 ready width height <&"$HandOut" || Fail "the hand did not start: $(cat "$Work/hand.err")"
  [ "$ready" = ready ] || Fail "the hand said '$ready'"
  OutputWidth=$width OutputHeight=$height
}

# Hand LINE: one command to the hand; returns once the compositor has handled it.
Hand() {
  echo "$*" >&"$HandIn"
  local answer
  read -r -t 20 answer <&"$HandOut" || Fail "the hand did not answer '$*': $(cat "$Work/hand.err")"
  [ "$answer" = ok ] || Fail "the hand answered '$answer' to '$*'"
}

# The program sees the compositor the test started, and picks it by itself.
# It runs as the compositor's user, as a desktop's programs do: sway's
# Xwayland lets no other user in.
StartProgram() {
  StartInBackground program "${CompositorAs[@]}" "${Emulator[@]}" "$Program"
  ProgramPid=$BackgroundPid
  # The window shown must be the emulated program's, started through the
  # compositor's user switch, if any.
  [ ${#Emulator[@]} -eq 0 ] || ExpectEmulated "$ProgramPid" "${CompositorAs[@]:0:1}"
}

# Window NAME: the tree's node of the window with app id NAME as "x y width
# height" (logical pixels, its content), or nothing.
WindowRect() {
  timeout 10 swaymsg -t get_tree -r 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == sys.argv[1]:
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}

WindowRectOf() {
  [ -n "$(WindowRect "$1")" ]
}

WindowMapped() {
  ExpectRunning
  local rect
  rect=$(WindowRect bezier)
  [ -n "$rect" ] || return 1
  read -r ClientX ClientY FoundWidth FoundHeight <<<"$rect"
  [ "$FoundWidth" -gt 0 ]
}

# FindWindow: waits until the program's window is in the compositor's tree,
# and sets ClientX and ClientY (device pixels) and FoundWidth, FoundHeight
# (logical). The window must cover the client area in device pixels, with
# less than a logical pixel's padding, where a fractional scale rounds up.
FindWindow() {
  WaitUntil 60 "the program's window to be shown" WindowMapped
  ClientX=$(DevicePixels "$ClientX") ClientY=$(DevicePixels "$ClientY")
  local width height
  width=$(DevicePixels "$FoundWidth") height=$(DevicePixels "$FoundHeight")
  if [ "$width" -lt "$ClientWidth" ] || [ "$height" -lt "$ClientHeight" ] ||
    ! python3 -c "import sys; sys.exit(not ($width - $ClientWidth < $Scale and $height - $ClientHeight < $Scale))"; then
    Fail "the window is ${width}x$height device pixels (${FoundWidth}x$FoundHeight at scale $Scale), not ${ClientWidth}x$ClientHeight"
  fi
}

# DevicePixels LOGICAL: the output's device pixels of that many logical ones.
DevicePixels() {
  python3 -c "import sys; print(round(float(sys.argv[1]) * float(sys.argv[2])))" "$1" "$Scale"
}

# Drive FILE: the actions of FILE through the hand, each once the compositor
# has handled the one before.
Drive() {
  ReadActions "$1"
  local i
  for i in "${!Actions[@]}"; do
    local x=${Xs[$i]} y=${Ys[$i]}
    case ${Actions[$i]} in
      move) Hand move "$(ScreenX "$x")" "$(ScreenY "$y")" ;;
      down | up)
        Hand move "$(ScreenX "$x")" "$(ScreenY "$y")"
        Hand "${Actions[$i]}"
        ;;
      key) Hand key "$x" ;;
      pause) sleep "$x" ;;
    esac
    sleep 0.01
  done
}

PressKey() {
  Hand key "$1"
}

# ShotClient OUT: the client area as the output shows it now, as raw 8-bit
# RGB: grim reads the output (ShotOutput, where there are more) whole at its
# own scale, in device pixels. The compositor draws the cursor into the output
# itself, so the pointer goes to the output's last pixel first, where its
# image lies off the output.
ShotClient() {
  Hand move $((OutputWidth - 1)) $((OutputHeight - 1))
  timeout 20 grim -t ppm -s "$Scale" ${ShotOutput:+-o "$ShotOutput"} "$Work/root.ppm"
  local size
  size=$(identify -format %wx%h "$Work/root.ppm")
  [ "$size" = "$OutputSize" ] || Fail "grim read back $size, not the output's $OutputSize"
  timeout 20 convert "$Work/root.ppm" -crop "${ClientWidth}x${ClientHeight}+${ClientX}+${ClientY}" +repage \
    -depth 8 "rgb:$1"
}

# CloseWindow: the compositor's close request (xdg_toplevel.close), as its
# close button or binding sends it.
CloseWindow() {
  timeout 10 swaymsg '[app_id="bezier"] kill' >/dev/null || Fail "sway could not close the window"
}

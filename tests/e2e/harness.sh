# shellcheck shell=bash disable=SC2034 # what it sets is for the scripts that source it
# Shared by the end-to-end and fault tests and scripts/demo.sh: drives the real
# program, natively or under Wine, in an X server of its own (Xvfb), with real
# pointer and key events (xdotool), and compares what its client area shows
# with what bezier-replay draws for the same presses and releases. The display,
# the window, the background processes and the cleanup are
# tests/support/display.sh's. Sourced, not run.
#
# The caller sets, usually through CTest:
#   E2E_PLATFORM       native | wine
#   E2E_PROGRAM        build/native/bezier or build/windows-i686/bezier.exe
#   E2E_REPLAY         the native bezier-replay, the reference for both platforms
#   E2E_CLOSE_WINDOW   e2e-close-window (native helper, see close_window.c)
#   E2E_WINDOW_INFO    e2e-window-info.exe (Wine only, see window_info.c)
#   E2E_WINE_RUN       cmake/wine-run.sh (Wine only)
#   E2E_WINE_TEMPLATE  the prefix the test's own Wine prefix is copied from
#                      (default cmake/wine-prefix.sh's template, made once)
#   E2E_ARTIFACTS      where images of a failed comparison are kept
#   E2E_XVFB_ARGS      more Xvfb options, e.g. "-extension MIT-SHM" to switch
#                      shared memory off and have the program present without it
#
# Every wait is bounded, and every process started here (X server, program,
# the wineserver of the test's own prefix) is ended on every way out.

set -euo pipefail

E2E_PLATFORM=${E2E_PLATFORM:-native}
E2E_NAME=${E2E_NAME:-$(basename "$0" .sh)${1:+-$1}.$E2E_PLATFORM}
E2E_ARTIFACTS=${E2E_ARTIFACTS:-$PWD/e2e-artifacts}
TEST_NAME=$E2E_NAME
# shellcheck source=tests/support/display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/display.sh"
E2E_TMP=$WORK  # the scripts' name for the scratch folder
read -ra XvfbOptions <<<"${E2E_XVFB_ARGS:-}"
WinePrefixTemplate=${E2E_WINE_TEMPLATE:-$WinePrefixTemplate}

PROGRAM_PID=
PROGRAM_RC=
CLIENT_X=
CLIENT_Y=
CLIENT_W=
CLIENT_H=

for tool in "$E2E_PROGRAM" "${E2E_REPLAY:-}"; do
  [ -z "$tool" ] || [ -f "$tool" ] ||
    Fail "$tool is missing (the Windows build makes the native helpers in its folder native/, or takes them from BEZIER_NATIVE_BUILD_DIR)"
done

# RunWine PROGRAM ARGS...: a Windows helper in the test's prefix, bounded.
RunWine() {
  timeout 60 "$E2E_WINE_RUN" "$@" </dev/null
}

# StartProgram: starts the program for E2E_PLATFORM in the background, under
# Wine in a prefix of the test's own; its exit code lands in
# $E2E_TMP/program.rc, its output in program.out and program.err.
StartProgram() {
  local command=("$E2E_PROGRAM")
  if [ "$E2E_PLATFORM" = wine ]; then
    [ -n "$OWN_WINEPREFIX" ] || PrepareWinePrefix
    command=("$E2E_WINE_RUN" "$E2E_PROGRAM")
  fi
  StartInBackground program "${command[@]}"
  PROGRAM_PID=$BACKGROUND_PID
}

# WaitProgramExit SECONDS: waits for the program to end; sets PROGRAM_RC.
WaitProgramExit() {
  WaitForEnd program "$1"
  PROGRAM_RC=$EXIT_CODE
  PROGRAM_PID=
}

# ExpectDrawsAndQuits EVENTS: starts the program, drives the presses and
# releases of EVENTS into its window, waits for the replay image of EVENTS in
# the client area, and expects Escape to end the program with 0.
ExpectDrawsAndQuits() {
  StartProgram
  FindWindow
  Drive "$1"
  ExpectClientShows "$1" 30
  PressKey Escape
  WaitProgramExit 20
  ExpectExitCode 0
}

# ExpectExitCode WANT: the program has ended with exactly WANT.
ExpectExitCode() {
  [ "$PROGRAM_RC" = "$1" ] || Fail "the program ended with exit code $PROGRAM_RC, expected $1"
}

ProgramStderr() {
  cat "$E2E_TMP/program.err"
}

ExpectRunning() {
  if HasEnded program; then
    Fail "the program ended early with exit code $(cat "$E2E_TMP/program.rc")"
  fi
}

# FindWindow: waits for the program's window to be shown; sets WINDOW_ID (the
# X window) and CLIENT_X, CLIENT_Y, CLIENT_W, CLIENT_H (the client area on the
# X screen).
FindWindow() {
  WaitForWindow "$WindowTitle" 60
  if [ "$E2E_PLATFORM" = wine ]; then
    WaitUntil 60 "Wine to report the window's geometry" ReadWineGeometry
  else
    ReadX11Geometry
  fi
}

# The native window is the client area itself: the frame would be the window
# manager's, outside it.
ReadX11Geometry() {
  local geometry
  geometry=$(WindowGeometry "$WINDOW_ID") || Fail "xwininfo tells no geometry of window $WINDOW_ID"
  read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H <<<"$geometry"
}

# Without a window manager Wine draws the frame and caption itself, inside its
# X window, so the client area lies wherever Win32 says it does.
ReadWineGeometry() {
  ExpectRunning
  local info
  info=$(RunWine "$E2E_WINDOW_INFO" "$WindowClass" "$WindowTitle" 2>/dev/null | tr -d '\r') || return 1
  read -r _ WINDOW_LEFT WINDOW_TOP WINDOW_RIGHT WINDOW_BOTTOM <<<"$(grep '^window ' <<<"$info")"
  read -r _ CLIENT_X CLIENT_Y CLIENT_W CLIENT_H <<<"$(grep '^client ' <<<"$info")"
  [ -n "$CLIENT_H" ]
}

# ScreenX X, ScreenY Y: client coordinates to X screen coordinates.
ScreenX() { echo $((CLIENT_X + $1)); }
ScreenY() { echo $((CLIENT_Y + $1)); }

# Drive FILE: sends the input of FILE, one action a line, in client coordinates:
#   move X Y | down X Y | up X Y | key NAME | pause SECONDS
# Each action is its own xdotool command with a short pause after it, so the
# program sees the pointer where the action puts it.
Drive() {
  local action a b
  while read -r action a b; do
    case $action in
      '' | '#'*) continue ;;
      move) timeout 10 xdotool mousemove "$(ScreenX "$a")" "$(ScreenY "$b")" ;;
      down) timeout 10 xdotool mousemove "$(ScreenX "$a")" "$(ScreenY "$b")" mousedown 1 ;;
      up) timeout 10 xdotool mousemove "$(ScreenX "$a")" "$(ScreenY "$b")" mouseup 1 ;;
      key) timeout 10 xdotool key "$a" ;;
      pause) sleep "$a" ;;
      *) Fail "Drive: unknown action '$action'" ;;
    esac
    sleep 0.03
  done <"$1"
}

# DriveBurst FILE [PAUSE]: the same actions (move, down, up, key), all in one
# xdotool command, so the X server queues them for the program at once; with
# PAUSE, xdotool waits that many seconds after each action.
DriveBurst() {
  local action a b
  local args=()
  while read -r action a b; do
    case $action in
      '' | '#'*) continue ;;
      move) args+=(mousemove "$(ScreenX "$a")" "$(ScreenY "$b")") ;;
      down) args+=(mousemove "$(ScreenX "$a")" "$(ScreenY "$b")" mousedown 1) ;;
      up) args+=(mousemove "$(ScreenX "$a")" "$(ScreenY "$b")" mouseup 1) ;;
      key) args+=(key "$a") ;;
      *) Fail "DriveBurst: unknown action '$action'" ;;
    esac
    [ -z "${2:-}" ] || args+=(sleep "$2")
  done <"$1"
  [ ${#args[@]} -eq 0 ] || timeout 60 xdotool "${args[@]}"
}

# PressKey NAME: a key with the pointer over the window. Without a window
# manager there is no focus handling and the key goes where the pointer is,
# which is all our X11 layer needs. Wine, though, hands keys only to the window
# it has activated, and activates it only when the X focus comes to it, which
# without a window manager happens or not; so under Wine the X focus is put on
# the window first, as a window manager would on a click.
PressKey() {
  timeout 10 xdotool mousemove "$(ScreenX $((ClientWidth / 2)))" "$(ScreenY $((ClientHeight / 2)))"
  if [ "$E2E_PLATFORM" = wine ]; then
    timeout 10 xdotool windowfocus "$WINDOW_ID"
    WaitUntil 10 "the X focus to reach the window" HasFocus
  fi
  sleep 0.03
  timeout 10 xdotool key "$1"
}

HasFocus() {
  [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$WINDOW_ID" ]
}

# ShotClient OUT: the client area as it is on the screen now, as raw 8-bit RGB.
ShotClient() {
  timeout 20 import -silent -window root "$E2E_TMP/root.ppm"
  timeout 20 convert "$E2E_TMP/root.ppm" -crop "${ClientWidth}x${ClientHeight}+${CLIENT_X}+${CLIENT_Y}" +repage \
    -depth 8 "rgb:$1"
}

# DrawReference EVENTS OUT: what bezier-replay draws for EVENTS, as raw 8-bit RGB.
DrawReference() {
  timeout 60 "$E2E_REPLAY" -o "$E2E_TMP/reference.ppm" "$1" || Fail "bezier-replay failed on $1"
  timeout 20 convert "$E2E_TMP/reference.ppm" -depth 8 "rgb:$2"
  local size
  size=$(stat -c %s "$2")
  [ "$size" -eq $((ClientWidth * ClientHeight * 3)) ] || Fail "the reference image of $1 is not ${ClientWidth}x${ClientHeight}"
}

# ExpectClientShows EVENTS [SECONDS]: waits until the client area is byte for
# byte the replay image of EVENTS. The program draws each event on a later pass,
# so the screen is compared again until it matches or SECONDS pass; then the
# screenshot, the reference and a difference image are kept in E2E_ARTIFACTS.
ExpectClientShows() {
  local events=$1 seconds=${2:-20}
  DrawReference "$events" "$E2E_TMP/want.rgb"
  local deadline=$((SECONDS + seconds))
  while :; do
    ExpectRunning
    ShotClient "$E2E_TMP/got.rgb"
    if cmp -s "$E2E_TMP/got.rgb" "$E2E_TMP/want.rgb"; then
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.2
  done
  local keep=$E2E_ARTIFACTS/$E2E_NAME
  mkdir -p "$keep"
  local size=${ClientWidth}x${ClientHeight}
  convert -size "$size" -depth 8 "rgb:$E2E_TMP/got.rgb" "$keep/screen.png"
  convert -size "$size" -depth 8 "rgb:$E2E_TMP/want.rgb" "$keep/replay.png"
  cp "$events" "$keep/events.txt"
  cp "$E2E_TMP/root.ppm" "$keep/root.ppm"
  local differing
  differing=$(compare -metric AE "$keep/screen.png" "$keep/replay.png" "$keep/diff.png" 2>&1) || true
  Fail "after ${seconds} s the client area still differs from the replay of $(basename "$events") in $differing pixels; see $keep/{screen,replay,diff}.png"
}

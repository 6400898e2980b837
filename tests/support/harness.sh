# shellcheck shell=bash disable=SC2034 # what it sets is for the scripts that source it
# Shared by the end-to-end, fault and package tests and scripts/demo.sh: drives
# the real program of the build under test, on its platform (TEST_PLATFORM, one
# of BEZIER_TEST_PLATFORMS in cmake/BezierTests.cmake), in an X server of its own (Xvfb),
# with real pointer and key events (xdotool), and compares what its client area
# shows with what bezier-replay draws for the same presses and releases. The
# display, the window, the background processes and the cleanup are
# tests/support/display.sh's; where the programs are, tests/support/build.sh's.
# Sourced, not run.
#
# Everything it reads, usually set by CTest (bezier_test, cmake/BezierTests.cmake):
#   E2E_BUILD          the build under test, build/<preset>;
#                      the program, bezier-replay and the helpers are found from
#                      it, and so is the platform (bezier.exe: Wine)
#   E2E_NATIVE_BUILD   for a Windows or aarch64 build, the native build whose
#                      bezier-replay, bezier and X clients its tests use
#                      (default: its native/)
#   E2E_EMULATOR       for an aarch64 build, the emulator its program runs
#                      under (qemu-aarch64), named in the command
#   TEST_NAME          the test's name in messages and for its kept pictures
#                      (default: the script's name and first argument)
#   E2E_XVFB_ARGS      more Xvfb options, e.g. "-extension MIT-SHM" to switch
#                      shared memory off and have the program present without it
#   E2E_SANITIZED      set in sanitizer builds, whose memory grows by design
# and it sets, for the scripts: Platform (native | wine | aarch64), Emulator, Program,
# NativeProgram, Replay, Watch, WindowInfo, WineRun, Artifacts (build.sh);
# Work, the scratch folder, and WindowId (display.sh); ProgramPid,
# ProgramRc and ClientX, ClientY, FoundWidth, FoundHeight (below). A package test
# sets Program to the program it unpacked. One case convention throughout:
# settings read from the environment are in capitals (E2E_*, TEST_NAME), what
# the harness and its helpers set for the scripts is in CamelCase.
#
# Every wait is bounded, and every process started here (X server, program,
# the wineserver of the test's own prefix) is ended on every way out.

set -euo pipefail

TEST_NAME=${TEST_NAME:-$(basename "$0" .sh)${1:+-$1}}
# shellcheck source=tests/support/display.sh
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
read -ra XvfbOptions <<<"${E2E_XVFB_ARGS:-}"

ProgramPid=
ProgramRc=
ClientX=
ClientY=
FoundWidth=
FoundHeight=

for tool in "$Program" "$Replay"; do
  [ -f "$tool" ] ||
    Fail "$tool is missing (a Windows build makes the native tools in its folder native/, or takes them from BEZIER_NATIVE_BUILD_DIR)"
done

# RunWine PROGRAM ARGS...: a Windows helper in the test's prefix, bounded.
RunWine() {
  timeout 60 "$WineRun" "$@" </dev/null
}

# StartProgram: starts the program in the background, under Wine in a prefix
# of the test's own, or under the emulator; its exit code lands in
# $Work/program.rc, its output in program.out and program.err.
StartProgram() {
  local command=("${Emulator[@]}" "$Program")
  if [ "$Platform" = wine ]; then
    [ -n "$OwnWinePrefix" ] || PrepareWinePrefix
    command=("$WineRun" "$Program")
  fi
  StartInBackground program "${command[@]}"
  ProgramPid=$BackgroundPid
  [ ${#Emulator[@]} -eq 0 ] || ExpectEmulated "$ProgramPid"
}

# ExpectEmulated PID [STARTER...]: the window shown must be the emulated
# program's: once the shell that started it, and each STARTER it ran the
# emulator through (a user switch, env), has become the next (exec), process
# PID is the emulator, unless the program has ended (a process that has
# ended, or is ending, has no executable left to read).
ExpectEmulated() {
  WaitUntil 60 "the program's process to leave what started it" HasExeced "$@"
  local exe
  exe=$(readlink "/proc/$1/exe" 2>/dev/null) || return 0
  Expect "the program's executable" "$exe" "$(realpath "$(command -v "${Emulator[0]}")")"
}

# HasExeced PID [STARTER...]: process PID runs neither this shell nor any
# STARTER, or has ended.
HasExeced() {
  local exe starter
  exe=$(readlink "/proc/$1/exe" 2>/dev/null) || return 0
  [ "$exe" != "$(readlink /proc/$$/exe)" ] || return 1
  for starter in "${@:2}"; do
    [ "$exe" != "$(realpath "$(command -v "$starter")")" ] || return 1
  done
}

# WaitProgramExit SECONDS: waits for the program to end; sets ProgramRc.
WaitProgramExit() {
  WaitForEnd program "$1"
  ProgramRc=$ExitCode
  ProgramPid=
}

# CountPassesFrom: takes the program's count of voluntary context switches
# now, best while it is stopped (SIGSTOP). Every pass of its frame loop pauses,
# and each pause is such a switch, so the count's growth bounds the passes it
# takes: a bound in passes, not in seconds.
CountPassesFrom() {
  PassesFrom=$(ProgramSwitches)
  Passes=0
}
ProgramSwitches() {
  awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$ProgramPid/status" 2>/dev/null
}

# WaitEndWithinPasses LIMIT WHY: waits for the program to end (a hang guard
# of 120 s), failing with WHY as soon as it has taken LIMIT passes since
# CountPassesFrom; sets Passes to the most it saw, and ProgramRc.
WaitEndWithinPasses() {
  PassLimit=$1 PassWhy=$2
  WaitUntil 120 "the program to end" EndedWithinPasses
  WaitProgramExit 15
}
EndedWithinPasses() {
  local now
  if now=$(ProgramSwitches) && [ -n "$now" ]; then Passes=$((now - PassesFrom)); fi
  [ "$Passes" -lt "$PassLimit" ] || Fail "the program took $Passes passes: $PassWhy"
  HasEnded program
}

# ExpectExitCode WANT: the program has ended with exactly WANT.
ExpectExitCode() {
  [ "$ProgramRc" = "$1" ] || Fail "the program ended with exit code $ProgramRc, expected $1"
}

# Expect WHAT GOT WANT: GOT is exactly WANT, or the test fails naming WHAT.
Expect() {
  [ "$2" = "$3" ] || Fail "$1 is '$2', expected '$3'"
}

# EscapeEndsWithZero [SECONDS]: Escape ends the program within SECONDS (15)
# with exit code 0.
EscapeEndsWithZero() {
  PressKey Escape
  WaitProgramExit "${1:-15}"
  ExpectExitCode 0
}

ProgramStderr() {
  cat "$Work/program.err"
}

ExpectRunning() {
  if HasEnded program; then
    Fail "the program ended early with exit code $(cat "$Work/program.rc")"
  fi
}

# FindWindow: waits for the program's window to be shown; sets WindowId (the
# X window) and ClientX, ClientY, FoundWidth, FoundHeight (the client area on the
# X screen).
FindWindow() {
  WaitForWindow "$WindowTitle" 60
  if [ "$Platform" = wine ]; then
    WaitUntil 60 "Wine to report the window's geometry" ReadWineGeometry
  else
    ReadX11Geometry
  fi
}

# The native window is the client area itself: the frame would be the window
# manager's, outside it.
ReadX11Geometry() {
  local geometry
  geometry=$(WindowGeometry "$WindowId") || Fail "xwininfo tells no geometry of window $WindowId"
  read -r ClientX ClientY FoundWidth FoundHeight <<<"$geometry"
}

# Without a window manager Wine draws the frame and caption itself, inside its
# X window, so the client area lies wherever Win32 says it does.
ReadWineGeometry() {
  ExpectRunning
  local info
  info=$(RunWine "$WindowInfo" "$WindowClass" "$WindowTitle" 2>/dev/null | tr -d '\r') || return 1
  read -r _ WINDOW_LEFT WINDOW_TOP WINDOW_RIGHT WINDOW_BOTTOM <<<"$(grep '^window ' <<<"$info")"
  read -r _ ClientX ClientY FoundWidth FoundHeight <<<"$(grep '^client ' <<<"$info")"
  [ -n "$FoundHeight" ]
}

# ScreenX X, ScreenY Y: client coordinates to X screen coordinates.
ScreenX() { echo $((ClientX + $1)); }
ScreenY() { echo $((ClientY + $1)); }

# OpenWindow [--window-manager]: an X server of the test's own, with openbox
# on it when asked, and the program started in it with its window found.
OpenWindow() {
  StartDisplay
  [ "${1:-}" != --window-manager ] || StartWindowManager
  StartProgram
  FindWindow
}

# The hand's action language, read by ReadActions for Drive, DriveBurst,
# ReceivedEvents and DrawAndExpect: one action a line, in client coordinates,
# blank lines and # comments skipped:
#   move X Y | down X Y | up X Y | key NAME | pause SECONDS
# A file of presses and releases alone (bezier-replay's events) is one too.
# ReadActions FILE: sets Actions, Xs and Ys to the file's actions in order (for
# key and pause, Xs holds the name or the seconds); a line that is none fails.
ReadActions() {
  Actions=() Xs=() Ys=()
  local action a b rest number=0
  while read -r action a b rest; do
    number=$((number + 1))
    case $action in
      '' | '#'*) continue ;;
      move | down | up)
        [[ $a =~ ^-?[0-9]+$ && $b =~ ^-?[0-9]+$ && -z $rest ]] ||
          Fail "$1:$number: '$action' takes a position, X and Y" ;;
      key | pause) [[ -n $a && -z $b ]] || Fail "$1:$number: '$action' takes one word" ;;
      *) Fail "$1:$number: unknown action '$action'" ;;
    esac
    Actions+=("$action") Xs+=("$a") Ys+=("${b:-}")
  done <"$1"
}

# ActionWords I: sets Words to the xdotool words of action I of ReadActions.
ActionWords() {
  local a=${Xs[$1]} b=${Ys[$1]}
  case ${Actions[$1]} in
    move) Words=(mousemove "$(ScreenX "$a")" "$(ScreenY "$b")") ;;
    down) Words=(mousemove "$(ScreenX "$a")" "$(ScreenY "$b")" mousedown 1) ;;
    up) Words=(mousemove "$(ScreenX "$a")" "$(ScreenY "$b")" mouseup 1) ;;
    key) Words=(key "$a") ;;
    pause) Words=(sleep "$a") ;;
  esac
}

# Drive FILE: sends the actions of FILE, each its own xdotool command with a
# short pause after it, so the program sees the pointer where the action puts it.
Drive() {
  ReadActions "$1"
  local i
  for i in "${!Actions[@]}"; do
    ActionWords "$i"
    timeout 60 xdotool "${Words[@]}"
    sleep 0.03
  done
}

# DriveBurst FILE [PAUSE]: the same actions, all in one xdotool command, so the
# X server queues them for the program at once; with PAUSE, xdotool waits that
# many seconds after each action.
DriveBurst() {
  ReadActions "$1"
  local i
  local args=()
  for i in "${!Actions[@]}"; do
    ActionWords "$i"
    args+=("${Words[@]}")
    [ -z "${2:-}" ] || args+=(sleep "$2")
  done
  [ ${#args[@]} -eq 0 ] || timeout 60 xdotool "${args[@]}"
}

# ReceivedEvents FILE OUT: what the window receives of the actions of FILE,
# as bezier-replay's events: the presses and releases inside the client area.
# Win32 delivers none outside it; X11 reports a release outside after a press
# inside (its implicit grab), and a press outside a window made larger, and
# our layers drop both, as the program's picture then shows.
ReceivedEvents() {
  ReadActions "$1"
  local i
  for i in "${!Actions[@]}"; do
    case ${Actions[$i]} in down | up) ;; *) continue ;; esac
    [ "${Xs[$i]}" -ge 0 ] && [ "${Xs[$i]}" -lt "$ClientWidth" ] &&
      [ "${Ys[$i]}" -ge 0 ] && [ "${Ys[$i]}" -lt "$ClientHeight" ] || continue
    echo "${Actions[$i]} ${Xs[$i]} ${Ys[$i]}"
  done >"$2"
}

# DrawAndExpect FILE [SECONDS]: sends the actions of FILE and waits (30 s at
# most) until the client area is the replay image of what the window receives.
DrawAndExpect() {
  Drive "$1"
  ReceivedEvents "$1" "$Work/received"
  ExpectClientShows "$Work/received" "${2:-30}"
}

# ExpectDrawsAndQuits EVENTS: starts the program in the display there is, draws
# EVENTS and expects the replay image, and Escape to end it with 0 (within 20 s).
ExpectDrawsAndQuits() {
  StartProgram
  FindWindow
  DrawAndExpect "$1"
  EscapeEndsWithZero 20
}

# PressKey NAME: a key with the pointer over the window. Without a window
# manager there is no focus handling and the key goes where the pointer is,
# which is all our X11 layer needs. Wine, though, hands keys only to the window
# it has activated, and activates it only when the X focus comes to it, which
# without a window manager happens or not; so under Wine the X focus is put on
# the window first, as a window manager would on a click.
PressKey() {
  timeout 10 xdotool mousemove "$(ScreenX $((ClientWidth / 2)))" "$(ScreenY $((ClientHeight / 2)))"
  if [ "$Platform" = wine ]; then
    timeout 10 xdotool windowfocus "$WindowId"
    WaitUntil 10 "the X focus to reach the window" HasFocus
  fi
  sleep 0.03
  timeout 10 xdotool key "$1"
}

HasFocus() {
  [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$WindowId" ]
}

# ShotClient OUT: the client area as it is on the screen now, as raw 8-bit RGB.
# ShotScreenClient is the same, for a test whose ShotClient first moves the
# pointer away (a nested compositor draws its cursor into its output).
ShotScreenClient() {
  timeout 20 import -silent -window root -depth 8 "$Work/root.ppm"
  timeout 20 convert "$Work/root.ppm" -crop "${ClientWidth}x${ClientHeight}+${ClientX}+${ClientY}" +repage \
    -depth 8 "rgb:$1"
}
ShotClient() { ShotScreenClient "$1"; }

# DrawReference EVENTS OUT: what bezier-replay draws for EVENTS, as raw 8-bit RGB.
DrawReference() {
  timeout 60 "$Replay" -o "$Work/reference.ppm" "$1" || Fail "bezier-replay failed on $1"
  timeout 20 convert "$Work/reference.ppm" -depth 8 "rgb:$2"
  local size
  size=$(stat -c %s "$2")
  [ "$size" -eq $((ClientWidth * ClientHeight * 3)) ] || Fail "the reference image of $1 is not ${ClientWidth}x${ClientHeight}"
}

# ExpectClientShows EVENTS [SECONDS]: waits until the client area is byte for
# byte the replay image of EVENTS. The program draws each event on a later pass,
# so the screen is compared again until it matches or SECONDS pass; then the
# screenshot, the reference and a difference image are kept in Artifacts.
ExpectClientShows() {
  local events=$1 seconds=${2:-20}
  DrawReference "$events" "$Work/want.rgb"
  local deadline=$((SECONDS + seconds))
  while :; do
    ExpectRunning
    ShotClient "$Work/got.rgb"
    if cmp -s "$Work/got.rgb" "$Work/want.rgb"; then
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.2
  done
  local keep=$Artifacts/$TEST_NAME
  mkdir -p "$keep"
  local size=${ClientWidth}x${ClientHeight}
  convert -size "$size" -depth 8 "rgb:$Work/got.rgb" "$keep/screen.png"
  convert -size "$size" -depth 8 "rgb:$Work/want.rgb" "$keep/replay.png"
  cp "$events" "$keep/events.txt"
  cp "$Work/root.ppm" "$keep/root.ppm"
  local differing
  differing=$(compare -metric AE "$keep/screen.png" "$keep/replay.png" "$keep/diff.png" 2>&1) || true
  Fail "after ${seconds} s the client area still differs from the replay of $(basename "$events") in $differing pixels; see $keep/{screen,replay,diff}.png"
}

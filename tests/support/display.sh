# shellcheck shell=bash disable=SC2034 # what it sets is for the scripts that source it
# Sourced by every script that runs something in a virtual display: the x11
# tests (through tests/x11/lib.sh), the end-to-end and fault tests and
# scripts/demo.sh (through tests/support/harness.sh), and bench/frame-loop.sh.
# It gives the script an X server of its own, commands in the background with
# bounded waits for their end, the program's window found and measured, the
# window manager's close request, a Wine prefix of its own, and the end of all
# of it, and of its scratch folder, on every way out. The caller sets its own
# shell options.
#
# It reads, before sourcing:
#   E2E_BUILD          the build under test, build/<preset>: every program is
#                      found from it (tests/support/build.sh)
#   E2E_NATIVE_BUILD   for a build that is not native, where its native tools are
#                      (build.sh)
#   TEST_NAME          how messages name the script (default: the script's name)
# and the caller may set, before calling:
#   ScreenDepth        bits per pixel of the next StartDisplay's screen (24)
#   XvfbOptions        more options for every StartDisplay (an array)
#   XvfbAs             a command the X server runs under, e.g. as another user
#
# Every wait here is bounded: WaitUntil gives up after the seconds it is given,
# and each tool it polls runs under timeout.

SupportDir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/support/build.sh
. "$SupportDir/build.sh"
# shellcheck source=cmake/wine-prefix.sh
. "$SupportDir/../../cmake/wine-prefix.sh"
# shellcheck source=tests/support/verdict.sh
. "$SupportDir/verdict.sh"

# These are X11 tests, also on a Wayland desktop: the program and the layer's
# probes take the X server they are given, not the compositor around them.
export BEZIER_PLATFORM=x11
unset WAYLAND_DISPLAY

# The program's window as every script finds it: WindowClass and WindowTitle,
# the class and title the shell gives it, and ClientWidth and ClientHeight, its
# client area, the size of the surface; the build writes them from the
# program's own names (cmake/BezierTests.cmake).
[ -r "$Build/tests/support/window.sh" ] ||
  Fail "$Build/tests/support/window.sh is missing: configure the build with tests"
# shellcheck source=/dev/null # written by the build
. "$Build/tests/support/window.sh"
readonly WindowClass WindowTitle ClientWidth ClientHeight
Work=$(mktemp -d "${TMPDIR:-/tmp}/bezier-$TEST_NAME.XXXXXX")
# The screen is larger than the window, so that a drag can end outside it.
ScreenSize=1600x1200
ScreenDepth=24
XvfbOptions=()
XvfbAs=()

XvfbPid=
XvfbNumber=
WindowId=
OwnWinePrefix=
BackgroundPid=
ExitCode=
LastStarted=
declare -A Watchers=()  # name of a background command: its watching subshell

Note() {
  echo "[$TEST_NAME] $*"
}

# WaitUntil SECONDS WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds;
# fails the script with WHAT once SECONDS have passed.
WaitUntil() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      Fail "gave up after ${seconds} s waiting for $what"
    fi
    sleep 0.1
  done
}

# StartInBackground NAME COMMAND...: runs COMMAND in the background with empty
# standard input, its output in $Work/NAME.out and NAME.err. BackgroundPid is
# COMMAND's own process (no wrapper's); its exit code lands in $Work/NAME.rc
# when it ends. Whatever still runs on the way out is killed.
StartInBackground() {
  local name=$1
  shift
  rm -f "$Work/$name.pid" "$Work/$name.rc"
  (
    set +e
    trap - EXIT HUP INT TERM ERR
    "$@" >"$Work/$name.out" 2>"$Work/$name.err" </dev/null &
    echo $! >"$Work/$name.pid"
    wait $!
    echo $? >"$Work/$name.rc"
  ) 2>/dev/null &  # no job notice when it is killed
  Watchers[$name]=$!
  LastStarted=$name
  WaitUntil 10 "$name to start" test -s "$Work/$name.pid"
  BackgroundPid=$(cat "$Work/$name.pid")
}

# HasEnded NAME: the background command NAME has ended.
HasEnded() {
  [ -s "$Work/$1.rc" ]
}

# WaitForEnd NAME SECONDS: waits for the background command NAME to end; sets
# ExitCode.
WaitForEnd() {
  WaitUntil "$2" "$1 to end" HasEnded "$1"
  ExitCode=$(cat "$Work/$1.rc")
  wait "${Watchers[$1]}" 2>/dev/null || true
}

# EndInBackground NAME: kills the background command NAME if it still runs,
# and waits until it has gone.
EndInBackground() {
  if ! HasEnded "$1" && [ -s "$Work/$1.pid" ]; then
    kill -KILL "$(cat "$Work/$1.pid")" 2>/dev/null || true
  fi
  wait "${Watchers[$1]}" 2>/dev/null || true
}

# StartDisplay [XVFB OPTION...]: an X server of this script's own (Xvfb) on a
# display number it picks itself (-displayfd), with one ScreenSize screen of
# ScreenDepth bits, the XvfbOptions and the OPTIONs; exports DISPLAY once the
# server answers, and sets XvfbPid and XvfbNumber. One at a time.
StartDisplay() {
  [ -z "$XvfbPid" ] || Fail "StartDisplay: the display $DISPLAY still runs"
  rm -f "$Work/display.number"
  "${XvfbAs[@]}" Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${ScreenSize}x$ScreenDepth" \
    "${XvfbOptions[@]}" "$@" 3>"$Work/display.number" >"$Work/xvfb.log" 2>&1 &
  XvfbPid=$!
  WaitUntil 20 "Xvfb to report its display number" DisplayNumberKnown
  XvfbNumber=$(head -n1 "$Work/display.number")
  export DISPLAY=":$XvfbNumber"
  WaitUntil 10 "Xvfb on $DISPLAY to answer" DisplayAnswers
}

DisplayNumberKnown() {
  [ -s "$Work/display.number" ] && return 0
  kill -0 "$XvfbPid" 2>/dev/null || Fail "Xvfb ended as it started: $(cat "$Work/xvfb.log")"
  return 1
}

# DisplayAnswers: a client can connect to DISPLAY and make a round trip.
DisplayAnswers() {
  timeout 5 xdotool getmouselocation >/dev/null 2>&1
}

# StopDisplay: ends the X server at once, as a crash would (the lost-display
# fault), and removes the lock and socket a killed server leaves behind.
StopDisplay() {
  kill -KILL "$XvfbPid" 2>/dev/null || true
  wait "$XvfbPid" 2>/dev/null || true
  rm -f "/tmp/.X$XvfbNumber-lock" "/tmp/.X11-unix/X$XvfbNumber"
  XvfbPid=
}

# StartWindowManager: openbox on the display, with its own defaults whatever
# the user has set; returns once it manages the screen (its startup command has
# run), since a window mapped before then may stay unmanaged.
StartWindowManager() {
  command -v openbox >/dev/null || Fail "openbox is not installed (scripts/install-deps.sh)"
  mkdir -p "$Work/openbox"
  XDG_CONFIG_HOME="$Work/openbox" StartInBackground openbox \
    openbox --sm-disable --startup "touch $Work/openbox/ready"
  WaitUntil 20 "openbox to manage the screen" test -e "$Work/openbox/ready"
}

# WindowsNamed TITLE [SEARCH OPTION...]: the ids of the windows of exactly that
# title, one a line; with --onlyvisible, of the mapped ones only.
WindowsNamed() {
  local title=$1
  shift
  local pattern
  pattern=$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$title")
  timeout 5 xdotool search "$@" --name "^$pattern\$" 2>/dev/null || true
}

# WaitForWindow [TITLE] [SECONDS]: waits until a window of exactly TITLE (the
# program's by default) is mapped, 60 s at most; sets WindowId. Fails at once
# when the command started last in the background has ended.
WaitForWindow() {
  local title=${1:-$WindowTitle}
  WaitUntil "${2:-60}" "the window \"$title\" to be shown" WindowShown "$title"
}

# Windows of another copy of the program, running beside it, that WaitForWindow
# passes over.
OtherWindows=
WindowShown() {
  if [ -n "$LastStarted" ] && HasEnded "$LastStarted"; then
    Fail "$LastStarted ended early with exit code $(cat "$Work/$LastStarted.rc")"
  fi
  local id
  WindowId=
  for id in $(WindowsNamed "$1" --onlyvisible); do
    grep -qw -- "$id" <<<"$OtherWindows" || { WindowId=$id; break; }
  done
  [ -n "$WindowId" ]
}

# WindowGeometry ID: "X Y WIDTH HEIGHT" of the X window ID, its position on the
# screen and its size, as xwininfo tells them.
WindowGeometry() {
  timeout 10 xwininfo -id "$1" | awk '
    /^ *Absolute upper-left X:/ { x = $NF }
    /^ *Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF }
    /^ *Height:/ { h = $NF }
    END { if (h == "") exit 1; print x, y, w, h }'
}

# FrameOf ID: the window manager's frame of window ID, its ancestor that is a
# child of the root (ID itself when there is no window manager).
FrameOf() {
  local window=$1 tree
  for _ in $(seq 10); do
    tree=$(timeout 10 xwininfo -tree -id "$window")
    grep -q '^  Parent window id: .*(the root window)' <<<"$tree" && break
    window=$(sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
  done
  echo "$window"
}

# CloseWindow [ID]: the window manager's close request (WM_DELETE_WINDOW) to the
# window ID, WindowId by default.
CloseWindow() {
  local window=${1:-$WindowId}
  timeout 10 "$CloseWindowSender" "$window" || Fail "could not send the close request to window $window"
}

# PrepareWinePrefix: a Wine prefix for this script alone, exported as
# WINEPREFIX, so that it shares no wineserver with anything else running; its
# wineserver is ended on the way out.
PrepareWinePrefix() {
  MakeWinePrefix "$Work/wineprefix" 2>"$Work/wineprefix.log" ||
    Fail "could not make a Wine prefix: $(cat "$Work/wineprefix.log")"
  export WINEPREFIX=$Work/wineprefix
  OwnWinePrefix=$WINEPREFIX
}

# SegmentsOf PID: how many System V shared segments process PID made that
# still exist.
SegmentsOf() {
  awk -v pid="$1" 'NR > 1 && $5 == pid { n++ } END { print n + 0 }' /proc/sysvipc/shm
}

# WineServerPid: the wineserver of the prefix in WINEPREFIX (its process is
# named after the build, wineserver32 or wineserver64).
WineServerPid() {
  local p
  for p in $(pgrep wineserver || true); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}

# On every way out: what runs in the background is killed, then the wineserver
# of the own prefix, then the X server; on a failure the output of what ran is
# shown; the scratch folder goes.
CleanUp() {
  local rc=$?
  set +e
  trap - EXIT ERR
  local name log
  for name in "${!Watchers[@]}"; do
    HasEnded "$name" || kill -KILL "$(cat "$Work/$name.pid" 2>/dev/null)" 2>/dev/null
  done
  if [ -n "$OwnWinePrefix" ]; then
    WINEPREFIX=$OwnWinePrefix timeout 20 wineserver -k >/dev/null 2>&1
    WINEPREFIX=$OwnWinePrefix timeout 20 wineserver -w >/dev/null 2>&1
  fi
  for name in "${!Watchers[@]}"; do
    wait "${Watchers[$name]}" 2>/dev/null
  done
  if [ -n "$XvfbPid" ]; then
    kill "$XvfbPid" 2>/dev/null
    wait "$XvfbPid" 2>/dev/null
  fi
  if [ "$rc" -ne 0 ]; then
    for log in "$Work"/*.out "$Work"/*.err; do
      [ -s "$log" ] || continue
      echo "--- $(basename "$log"):" >&2
      head -c 8000 "$log" >&2
    done
  fi
  rm -rf "$Work"
  exit "$rc"
}
trap CleanUp EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# Under set -e, a failing command of the script itself names itself instead of
# ending the script silently.
trap '[[ $- != *e* ]] || Fail "line $LINENO: $BASH_COMMAND"' ERR

#!/usr/bin/env bash
# Two copies at once in one display: a native program beside the one under
# test (native, or bezier.exe under Wine). Each draws its own events and shows
# exactly its own replay image; then the native one is killed (SIGKILL) in the
# middle of a burst of clicks, its shared segment goes with it, and the other
# goes on drawing correctly and ends with 0 on Escape.
#   E2E_BUILD=build/native|build/windows-i686 tests/faults/two-programs.sh
#   The copy beside it is the native build's program, NativeProgram.
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
ScreenSize=2600x1100  # room for both windows side by side
beside_x=1300  # where the native copy's window is moved to

NoSegmentOfBeside() { [ "$(SegmentsOf "$beside_pid")" -eq 0 ]; }
ProgramWindows() { WindowsNamed "$WindowTitle" --onlyvisible; }
HasOneWindow() { [ "$(ProgramWindows | wc -l)" -eq 1 ]; }
AtBesidePlace() {
  [ "$(WindowGeometry "$beside_window" | cut -d' ' -f1)" = "$beside_x" ]
}

# UseWindow beside|tested: which client area Drive, DriveBurst and
# ExpectClientShows work on.
UseWindow() {
  case $1 in
    beside) ClientX=$beside_x ClientY=0 ;;
    tested) ClientX=$tested_x ClientY=$tested_y ;;
  esac
}

cat >"$Work/beside" <<'EOF'
down 100 100
up 900 200
down 300 900
up 1200 1000
EOF
cat >"$Work/tested" <<'EOF'
down 1200 100
up 200 300
down 1000 900
up 100 1000
EOF
awk 'BEGIN { for (i = 0; i < 400; i++) printf "down %d %d\nup %d %d\n", 20 + (i % 40) * 30, 500 + int(i / 40) * 20, 25 + (i % 40) * 30, 510 + int(i / 40) * 20 }' \
  >"$Work/burst"
cat >"$Work/tested-after" <<'EOF'
down 640 50
up 640 1000
down 50 512
up 1230 512
EOF

StartDisplay
# The native copy first, moved to the right: without a window manager the
# window goes where it is put.
StartInBackground beside "$NativeProgram"
beside_pid=$BackgroundPid
WaitUntil 20 "the native copy's window" HasOneWindow
beside_window=$(ProgramWindows)
timeout 10 xdotool windowmove "$beside_window" "$beside_x" 0
WaitUntil 10 "the native copy's window to move" AtBesidePlace

OtherWindows=$beside_window
StartProgram
FindWindow
tested_x=$ClientX tested_y=$ClientY

UseWindow beside
Drive "$Work/beside"
UseWindow tested
Drive "$Work/tested"
ExpectClientShows "$Work/tested" 30
UseWindow beside
ExpectClientShows "$Work/beside" 30

# Killed while clicks still wait for it.
DriveBurst "$Work/burst" &
sender=$!
sleep 0.3
EndInBackground beside
wait "$sender" || true
WaitUntil 10 "the killed copy's shared segment to go" NoSegmentOfBeside

UseWindow tested
Drive "$Work/tested-after"
cat "$Work/tested" "$Work/tested-after" >"$Work/tested-all"
ExpectClientShows "$Work/tested-all" 30

EscapeEndsWithZero
Note "both drew their own pictures; after the native copy was killed the other drew on and ended with 0"

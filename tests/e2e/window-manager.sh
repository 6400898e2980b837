#!/usr/bin/env bash
# Under a real window manager (openbox): the window's frame at the screen's
# (0, 0) around a 1280 x 1024 client area, no maximise or resize offered, the
# picture byte for byte the same after a minimise and a restore, and the window
# manager's close ending the program with 0. Wine places its frame itself: under
# Wine the client area's size, the restored picture and the close are checked,
# and where the frame lands is printed.
#   E2E_PLATFORM=native|wine tests/e2e/window-manager.sh
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

Expect() {  # WHAT GOT WANT
  [ "$2" = "$3" ] || Fail "$1 is '$2', expected '$3'"
}

# The window's X geometry on the screen, "x,y wxh".
XGeometry() {
  timeout 10 xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print x "," y " " w "x" h }'
}

# The window manager's frame: the window's ancestor that is a child of the root.
FrameOf() {
  local window=$1 tree
  for _ in $(seq 10); do
    tree=$(timeout 10 xwininfo -tree -id "$window")
    grep -q '^  Parent window id: .*(the root window)' <<<"$tree" && break
    window=$(sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
  done
  echo "$window"
}

IsHidden() {
  timeout 5 xprop -id "$WINDOW_ID" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}
IsShown() {
  ! IsHidden && timeout 5 xwininfo -id "$WINDOW_ID" 2>/dev/null | grep -q 'Map State: IsViewable'
}

cat >"$E2E_TMP/events" <<'EOF'
down 200 300
up 260 120
down 600 100
up 700 400
down 0 1023
up 1279 0
EOF

StartDisplay
StartWindowManager
StartProgram
FindWindow
Expect "the client area's size" "${CLIENT_W}x${CLIENT_H}" 1280x1024
frame=$(FrameOf "$WINDOW_ID")
[ "$frame" != "$WINDOW_ID" ] || Fail "the window manager put no frame around the window"
frame_geometry=$(XGeometry "$frame")
if [ "$E2E_PLATFORM" = native ]; then
  Expect "the frame's outer corner" "${frame_geometry%% *}" 0,0
  actions=$(timeout 10 xprop -id "$WINDOW_ID" _NET_WM_ALLOWED_ACTIONS)
  for action in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
    ! grep -qw "$action" <<<"$actions" || Fail "$action is offered: $actions"
  done
  for action in _NET_WM_ACTION_CLOSE _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_MOVE; do
    grep -qw "$action" <<<"$actions" || Fail "$action is not offered: $actions"
  done
fi
Note "frame at ${frame_geometry%% *}, ${frame_geometry#* }; client area at $CLIENT_X,$CLIENT_Y"

Drive "$E2E_TMP/events"
ExpectClientShows "$E2E_TMP/events" 30

timeout 10 xdotool windowminimize "$WINDOW_ID"
WaitUntil 10 "the window to be minimised" IsHidden
sleep 0.5
timeout 10 wmctrl -a "$BEZIER_TITLE"
WaitUntil 10 "the window to be restored" IsShown
ExpectClientShows "$E2E_TMP/events" 10

timeout 10 wmctrl -c "$BEZIER_TITLE"
WaitProgramExit 15
ExpectExitCode 0
Note "minimised and restored with the same picture; the window manager's close ended the program with 0"

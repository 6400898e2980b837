#!/usr/bin/env bash
# Under a real window manager (openbox): the window's frame at the screen's
# (0, 0) around a 1280 x 1024 client area, no maximise or resize offered, the
# picture byte for byte the same after a minimise and a restore, and the window
# manager's close ending the program with 0. Wine places its frame itself: under
# Wine the client area's size, the restored picture and the close are checked,
# and where the frame lands is printed.
#   E2E_BUILD=build/native|build/windows-i686 tests/e2e/window-manager.sh
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

IsHidden() {
  timeout 5 xprop -id "$WindowId" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}
IsShown() {
  ! IsHidden && timeout 5 xwininfo -id "$WindowId" 2>/dev/null | grep -q 'Map State: IsViewable'
}

events=$(dirname "$0")/two-curves.events

OpenWindow --window-manager
Expect "the client area's size" "${FoundWidth}x${FoundHeight}" "${ClientWidth}x$ClientHeight"
frame=$(FrameOf "$WindowId")
[ "$frame" != "$WindowId" ] || Fail "the window manager put no frame around the window"
read -r frame_x frame_y frame_w frame_h <<<"$(WindowGeometry "$frame")"
if [ "$Platform" != wine ]; then  # our X11 layer, natively or emulated
  Expect "the frame's outer corner" "$frame_x,$frame_y" 0,0
  actions=$(timeout 10 xprop -id "$WindowId" _NET_WM_ALLOWED_ACTIONS)
  for action in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
    ! grep -qw "$action" <<<"$actions" || Fail "$action is offered: $actions"
  done
  for action in _NET_WM_ACTION_CLOSE _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_MOVE; do
    grep -qw "$action" <<<"$actions" || Fail "$action is not offered: $actions"
  done
fi
Note "frame at $frame_x,$frame_y, ${frame_w}x$frame_h; client area at $ClientX,$ClientY"

DrawAndExpect "$events"

timeout 10 xdotool windowminimize "$WindowId"
WaitUntil 10 "the window to be minimised" IsHidden
sleep 0.5
timeout 10 wmctrl -a "$WindowTitle"
WaitUntil 10 "the window to be restored" IsShown
ExpectClientShows "$events" 10

timeout 10 wmctrl -c "$WindowTitle"
WaitProgramExit 15
ExpectExitCode 0
Note "minimised and restored with the same picture; the window manager's close ended the program with 0"

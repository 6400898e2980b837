#!/usr/bin/env bash
# Under a real window manager (openbox) the window is offered no maximise or
# resize, while close, minimise and move stay (openbox offers fullscreen to
# every normal window, whatever its hints: not checked); the frame's outer
# corner is at the screen's (0, 0), around a client area of 1280 x 1024; and
# the window has the focus, so Escape reaches it.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
StartDisplay
StartWindowManager
StartProbe messages
WaitForWindow
HasAllowedActions() {
  timeout 10 xprop -id "$WindowId" _NET_WM_ALLOWED_ACTIONS _NET_FRAME_EXTENTS >"$Work/xprop.out"
  grep -q '^_NET_WM_ALLOWED_ACTIONS(ATOM) = ' "$Work/xprop.out" &&
    grep -q '^_NET_FRAME_EXTENTS(CARDINAL) = ' "$Work/xprop.out"
}
WaitUntil 10 "openbox to give the window its actions and frame" HasAllowedActions
actions=$(sed -n 's/^_NET_WM_ALLOWED_ACTIONS(ATOM) = //p' "$Work/xprop.out")
while read -r offered action; do
  if grep -qw -- "$action" <<<"$actions"; then got=yes; else got=no; fi
  [ "$got" = "$offered" ] || Fail "$action offered: $got, expected $offered (offered: $actions)"
done <<'CASES'
yes _NET_WM_ACTION_CLOSE
yes _NET_WM_ACTION_MINIMIZE
yes _NET_WM_ACTION_MOVE
no _NET_WM_ACTION_MAXIMIZE_HORZ
no _NET_WM_ACTION_MAXIMIZE_VERT
no _NET_WM_ACTION_RESIZE
CASES

# _NET_FRAME_EXTENTS: left, right, top, bottom.
IFS=', ' read -r left right top bottom < <(sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' "$Work/xprop.out")
[ "$top" -gt 0 ] || Fail "no title bar: frame extents $left, $right, $top, $bottom"
client=$(WindowGeometry "$WindowId")
[ "$client" = "$left $top $ClientWidth $ClientHeight" ] ||
  Fail "the client area is $client, expected $left $top $ClientWidth $ClientHeight"
frame=$(FrameOf "$WindowId")
[ "$frame" != "$WindowId" ] || Fail "openbox put no frame around the window"
expected_frame="0 0 $((ClientWidth + left + right)) $((ClientHeight + top + bottom))"
[ "$(WindowGeometry "$frame")" = "$expected_frame" ] ||
  Fail "the frame is $(WindowGeometry "$frame"), expected $expected_frame"

timeout 10 xdotool key Escape
ExpectProbeExit 0
ExpectOutput "$Here/expected/wm.txt"

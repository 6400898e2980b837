# Under a real window manager (openbox) the window is offered no maximise or
# resize, while close, minimise and move stay (openbox offers fullscreen to
# every normal window, whatever its hints: not checked); the frame's outer
# corner is at the screen's (0, 0), around a client area of 1280 x 1024; and
# the window has the focus, so Escape reaches it.
. "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || fail "openbox is not installed (scripts/install-deps.sh)"
start_xvfb -screen 0 1600x1200x24
# A configuration of its own: openbox's defaults, whatever the user has set.
# It runs the startup command once it manages the screen; a window mapped
# before then may be left unmanaged.
XDG_CONFIG_HOME="$WORK/config" timeout 60 openbox --sm-disable --startup "touch $WORK/ready" \
  >"$WORK/openbox.out" 2>&1 &
STARTED+=("$!")
for _ in $(seq 100); do [ -e "$WORK/ready" ] && break; sleep 0.1; done
[ -e "$WORK/ready" ] || fail "openbox did not start"
start_probe messages
wait_for_window "$TITLE"
for _ in $(seq 100); do
  timeout 10 xprop -name "$TITLE" _NET_WM_ALLOWED_ACTIONS _NET_FRAME_EXTENTS >"$WORK/xprop.out"
  grep -q '^_NET_WM_ALLOWED_ACTIONS(ATOM) = ' "$WORK/xprop.out" &&
    grep -q '^_NET_FRAME_EXTENTS(CARDINAL) = ' "$WORK/xprop.out" && break
  sleep 0.1
done
actions=$(sed -n 's/^_NET_WM_ALLOWED_ACTIONS(ATOM) = //p' "$WORK/xprop.out")
[ -n "$actions" ] || fail "openbox gave the window no allowed actions"
while read -r offered action; do
  if grep -qw -- "$action" <<<"$actions"; then got=yes; else got=no; fi
  [ "$got" = "$offered" ] || fail "$action offered: $got, expected $offered (offered: $actions)"
done <<'CASES'
yes _NET_WM_ACTION_CLOSE
yes _NET_WM_ACTION_MINIMIZE
yes _NET_WM_ACTION_MOVE
no _NET_WM_ACTION_MAXIMIZE_HORZ
no _NET_WM_ACTION_MAXIMIZE_VERT
no _NET_WM_ACTION_RESIZE
CASES

# _NET_FRAME_EXTENTS: left, right, top, bottom.
IFS=', ' read -r left right top bottom < <(sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' "$WORK/xprop.out")
[ "$top" -gt 0 ] || fail "no title bar: frame extents $left, $right, $top, $bottom"
geometry() {  # ID: x,y wxh of the window, on the screen
  timeout 10 xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print x "," y " " w "x" h }'
}
client=$(timeout 10 xdotool search --name "^$TITLE\$" | head -n1)
[ "$(geometry "$client")" = "$left,$top 1280x1024" ] ||
  fail "the client area is $(geometry "$client"), expected $left,$top 1280x1024"
# The frame is the client's ancestor that is a child of the root.
frame=$client
for _ in $(seq 10); do
  tree=$(timeout 10 xwininfo -tree -id "$frame")
  grep -q '^  Parent window id: .*(the root window)' <<<"$tree" && break
  frame=$(sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
done
[ "$frame" != "$client" ] || fail "openbox put no frame around the window"
expected_frame="0,0 $((1280 + left + right))x$((1024 + top + bottom))"
[ "$(geometry "$frame")" = "$expected_frame" ] ||
  fail "the frame is $(geometry "$frame"), expected $expected_frame"

timeout 10 xdotool key Escape
wait_probe 0
expect_output "$HERE/expected/wm.txt"

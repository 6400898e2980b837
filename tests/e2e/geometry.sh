#!/usr/bin/env bash
# The window as the desktop sees it: title, class, a client area of exactly
# 1280 x 1024 and the outer top-left corner at the screen's (0, 0).
#   E2E_BUILD=build/native|build/windows-i686 tests/e2e/geometry.sh
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

OpenWindow
Expect "the client area's size" "${FoundWidth}x${FoundHeight}" "${ClientWidth}x$ClientHeight"

if [ "$Platform" != wine ]; then  # our X11 layer, natively or emulated
  # Our window is the client area; the frame, if any, is the window manager's,
  # which places it by the hints: the window asks for (0, 0) and a fixed size,
  # so the frame's top-left lands at the screen's. Without a window manager the
  # window itself sits there.
  Expect "the window's position" "$ClientX,$ClientY" 0,0
  hints=$(timeout 10 xprop -id "$WindowId" WM_NORMAL_HINTS)
  grep -Eq '(program|user) specified location: 0, 0$' <<<"$hints" ||
    Fail "the size hints do not ask for position (0, 0): $hints"
  grep -q "program specified minimum size: $ClientWidth by $ClientHeight$" <<<"$hints" ||
    Fail "the size hints do not fix the minimum size at $ClientWidth x $ClientHeight: $hints"
  grep -q "program specified maximum size: $ClientWidth by $ClientHeight$" <<<"$hints" ||
    Fail "the size hints do not fix the maximum size at $ClientWidth x $ClientHeight: $hints"
  Expect "WM_NAME" "$(timeout 10 xprop -id "$WindowId" WM_NAME)" "WM_NAME(STRING) = \"$WindowTitle\""
  class=$(timeout 10 xprop -id "$WindowId" WM_CLASS)
  Expect "the class part of WM_CLASS" "${class##*, }" "\"$WindowClass\""
else
  # Win32's own view: e2e-window-info finds the window by its class and title,
  # so finding it at all checks both.
  Expect "the outer top-left corner" "$WINDOW_LEFT,$WINDOW_TOP" 0,0
  # Wine leaves the frame to the window manager: its X window is the client
  # area alone, placed where Win32 puts the client area, below and right of the
  # frame Win32 reckons with. Without a window manager nothing is drawn there.
  geometry=$(WindowGeometry "$WindowId") || Fail "xwininfo tells no geometry of window $WindowId"
  read -r x y w h <<<"$geometry"
  Expect "the X window's position" "$x,$y" "$ClientX,$ClientY"
  Expect "the X window's size" "${w}x${h}" "${ClientWidth}x$ClientHeight"
  # The frame around the client area: as wide on the left, right and bottom,
  # with the caption on top.
  border=$ClientX
  Expect "the frame's right edge" "$WINDOW_RIGHT" $((ClientX + ClientWidth + border))
  Expect "the frame's bottom edge" "$WINDOW_BOTTOM" $((ClientY + ClientHeight + border))
  if [ "$border" -le 0 ] || [ "$ClientY" -le "$border" ]; then
    Fail "no frame and caption around the client area: window ($WINDOW_LEFT, $WINDOW_TOP, $WINDOW_RIGHT, $WINDOW_BOTTOM), client at ($ClientX, $ClientY)"
  fi
fi

# The screen agrees: what is shown at the client area is the empty surface.
: >"$Work/nothing"
ExpectClientShows "$Work/nothing" 30

EscapeEndsWithZero
Note "window at (0, 0) with a $ClientWidth x $ClientHeight client area"

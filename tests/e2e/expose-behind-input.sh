#!/usr/bin/env bash
# What another window uncovers is drawn again at once, even with a burst of
# input queued ahead of the server's request to redraw it: a window covers part
# of the client area, a thousand clicks are queued for the program outside that
# part (one pass of the loop each, press and release, four seconds of them),
# and the cover goes. Screenshots follow until the uncovered part is as the
# replay image shows it, and the clicks that screenshot shows drawn, counted
# from the same picture, must be fewer than all: the redraw did not wait for
# them, however fast or slow the machine.
#   E2E_BUILD=build/native tests/e2e/expose-behind-input.sh   (settings: tests/support/harness.sh)
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
clicks=1000
# The covered part, from the client area's corner, and where the clicks go:
# 50 a row, 2 pixels apart (e2e-watch's rows), from (800, 700). The pairs of
# clicks make curves between neighbours only, so nothing lands in the covered part.
cover_w=600 cover_h=500 click_x=800 click_y=700

printf 'down 100 100\nup 300 450\ndown 450 50\nup 550 400\n' >"$Work/picture"
awk -v n="$clicks" -v x0="$click_x" -v y0="$click_y" 'BEGIN {
  for (i = 0; i < n; i++) {
    x = x0 + 2 * (i % 50); y = y0 + 2 * int(i / 50)
    printf "down %d %d\nup %d %d\n", x, y, x, y
  }
}' >"$Work/clicks"
cat "$Work/picture" "$Work/clicks" >"$Work/everything"

OpenWindow
DrawAndExpect "$Work/picture"
DrawReference "$Work/picture" "$Work/picture.rgb"
timeout 20 "$Watch" cover "$ClientX" "$ClientY" "$cover_w" "$cover_h" 0 \
  "$clicks" "$(ScreenX "$click_x")" "$(ScreenY "$click_y")" || Fail "could not cover the window"
deadline=$((SECONDS + 60))
while :; do
  ExpectRunning
  ShotClient "$Work/uncovered.rgb"
  # Every byte that differs from the picture's replay: inside the covered part
  # there must be none; outside, the click spots that differ are the clicks drawn.
  read -r wrong drawn < <(cmp -l "$Work/uncovered.rgb" "$Work/picture.rgb" | awk \
    -v w="$ClientWidth" -v cw="$cover_w" -v ch="$cover_h" -v x0="$click_x" -v y0="$click_y" -v n="$clicks" '
    { p = int(($1 - 1) / 3); if (p in seen) next; seen[p] = 1
      x = p % w; y = int(p / w)
      if (x < cw && y < ch) { wrong++; next }
      dx = x - x0; dy = y - y0
      if (dx >= 0 && dy >= 0 && dx % 2 == 0 && dy % 2 == 0 && dx < 100 && (dy / 2) * 50 + dx / 2 < n) drawn++ }
    END { print wrong + 0, drawn + 0 }')
  [ "$wrong" -ne 0 ] || break
  [ "$drawn" -lt "$clicks" ] ||
    Fail "all $clicks clicks were drawn while the uncovered part still showed the cover in $wrong pixels: the redraw waited for them"
  [ "$SECONDS" -lt "$deadline" ] ||
    Fail "after 60 s the uncovered part still shows the cover in $wrong pixels ($drawn of $clicks clicks drawn)"
done
[ "$drawn" -lt "$clicks" ] ||
  Fail "all $clicks clicks were drawn by the time the uncovered part was: the redraw waited for them"
Note "the uncovered part was drawn again with $((clicks - drawn)) of $clicks clicks still queued"

ExpectClientShows "$Work/everything" 60
EscapeEndsWithZero

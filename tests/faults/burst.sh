#!/usr/bin/env bash
# Thousands of clicks queued at once: the program handles them one by one, in
# order, and loses none, so its client area ends as the replay of all of them.
# The clicks are pairs of a press and a release at spots that differ, so that a
# lost or reordered event changes which presses make which curve.
#   E2E_BUILD=build/native|build/windows-i686 tests/faults/burst.sh
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
clicks=2000

# Every click at a spot of its own (a 50 x 40 grid, visited in a scrambled but
# fixed order), every press released a few pixels away so each release also
# draws a short control line. No spot comes twice, so no earlier state of the
# surface equals the last one: the screen can match only once every click has
# been handled.
awk -v n="$clicks" 'BEGIN {
  for (i = 0; i < n; i++) {
    j = (i * 777) % n
    x = 10 + (j % 50) * 25; y = 10 + int(j / 50) * 25
    printf "down %d %d\nup %d %d\n", x, y, x + i % 9, y + i % 7
  }
}' >"$Work/events"
# The last click must change the picture, or an early match could pass the test.
head -n -2 "$Work/events" >"$Work/all-but-last"
DrawReference "$Work/all-but-last" "$Work/all-but-last.rgb"
DrawReference "$Work/events" "$Work/all.rgb"
if cmp -s "$Work/all-but-last.rgb" "$Work/all.rgb"; then
  Fail "the last click of the burst changes nothing on the surface"
fi

OpenWindow
: >"$Work/nothing"
ExpectClientShows "$Work/nothing" 30
DriveBurst "$Work/events"
# Each event costs one pass of the loop: a presentation and the 2 ms pause.
ExpectClientShows "$Work/events" 180

EscapeEndsWithZero
Note "$clicks clicks queued at once, all drawn in order"

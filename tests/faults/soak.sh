#!/usr/bin/env bash
# Long use: a seeded random mix of real input for a fixed time (drags, clicks,
# drags that end off the window, Up and keys the program ignores), sent in
# batches. After each batch the client area must be byte for byte the replay
# of every press and release the window has received, which also says that the
# program has handled all of them; then its memory, descriptors and shared
# segments are sampled (and under Wine the wineserver's memory). It passes when,
# after a warm-up of a number of events handled, memory and descriptors stay
# flat; Escape ends the program with 0; and no shared segment of the program is
# left. Sampled only once the program has caught up, the figures do not depend
# on how fast the machine is: input still queued takes memory too. Under an
# emulator (the aarch64 build under qemu-aarch64) the memory and descriptors
# sampled would be the emulator's, so there only the picture, the exit and the
# segments count.
#   E2E_BUILD=build/native|build/windows-i686 tests/faults/soak.sh [SECONDS [SEED]]
#   default 30 s and seed 1; bench/soak.sh runs it for minutes. The figures are
#   printed in one line at the end: "soak: ...".
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
seconds=${1:-30}
seed=${2:-1}
warmup=200       # events handled before memory and descriptors count
batch=40         # actions per xdotool command
slack_kib=256    # what resident memory may move by after the warm-up: page-sized noise, not a leak
# Under AddressSanitizer freed memory stays in its quarantine, so resident
# memory grows by design there; LeakSanitizer looks for leaks at the end instead.
[ -z "${E2E_SANITIZED:-}" ] || slack_kib=

# Actions, one a line, in client coordinates. A drag ends off the window to
# the right (x 1450, on the screen but not the window): its release never
# arrives. Every action's input pauses 10 ms after it.
MakeActions() {
  awk -v seed="$1" -v n="$2" 'BEGIN {
    srand(seed)
    for (i = 0; i < n; i++) {
      kind = int(rand() * 10)
      x = int(rand() * 1280); y = int(rand() * 1024)
      u = int(rand() * 1280); v = int(rand() * 1024)
      if (kind < 4) {        # a drag inside the window
        printf "down %d %d\nmove %d %d\nup %d %d\n", x, y, int((x + u) / 2), int((y + v) / 2), u, v
      } else if (kind < 7) { # a click
        printf "down %d %d\nup %d %d\n", x, y, x, y
      } else if (kind < 8) { # a drag that ends off the window
        printf "down %d %d\nmove 1450 %d\nup 1450 %d\n", x, y, v, v
      } else if (kind < 9) {
        print "key Up"
      } else {
        split("a space Return Left Down Tab 1 F1", keys, " ")
        print "key " keys[1 + int(rand() * 8)]
      }
    }
  }' >"$Work/actions"
}

# SendActions FIRST COUNT: actions FIRST .. FIRST+COUNT-1, as one xdotool command.
SendActions() {
  sed -n "$1,$(($1 + $2 - 1))p" "$Work/actions" >"$Work/batch"
  DriveBurst "$Work/batch" 0.01
}

# Sample EVENTS: a line of the program's figures after EVENTS events handled:
# EVENTS, resident memory (KiB), descriptors, shared segments, and under Wine
# the wineserver's resident memory (0 elsewhere); nothing once it has ended.
Sample() {
  local rss fds segments server_rss=0
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$ProgramPid/status" 2>/dev/null) || return 0
  fds=$(find "/proc/$ProgramPid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
  segments=$(SegmentsOf "$ProgramPid")
  [ -z "$server" ] || server_rss=$(awk '/^VmRSS/ {print $2}' "/proc/$server/status" 2>/dev/null || echo 0)
  echo "$1 $rss $fds $segments $server_rss"
}

OpenWindow
: >"$Work/received"
ExpectClientShows "$Work/received" 30
# Under Wine keys reach only the window it has activated: focus it once (no
# window manager takes the focus away again).
if [ "$Platform" = wine ]; then
  timeout 10 xdotool windowfocus "$WindowId"
  WaitUntil 10 "the X focus to reach the window" HasFocus
fi
server=''
[ "$Platform" != wine ] || server=$(WineServerPid)

# Enough actions for the time at 100 a second, which the pauses after each
# allow at most; what is not sent is simply not used.
MakeActions "$seed" $((seconds * 100 + batch))
: >"$Work/samples"
started=$SECONDS
sent=0
while [ $((SECONDS - started)) -lt "$seconds" ]; do
  ExpectRunning
  SendActions $((sent + 1)) "$batch"
  sent=$((sent + batch))
  ReceivedEvents "$Work/batch" "$Work/batch.received"
  cat "$Work/batch.received" >>"$Work/received"
  ExpectClientShows "$Work/received" 120
  Sample "$(wc -l <"$Work/received")" >>"$Work/samples"
done
elapsed=$((SECONDS - started))
events=$(wc -l <"$Work/received")

# Flat after the warm-up: no more descriptors than at its end, and resident
# memory within page-sized noise of what it was then.
[ ${#Emulator[@]} -eq 0 ] || : >"$Work/samples"  # the emulator's figures, not the program's
[ ${#Emulator[@]} -gt 0 ] || awk -v warmup="$warmup" -v slack="$slack_kib" '
  NF < 5 { next }
  $1 < warmup { next }
  !base { base = 1; rss0 = $2; fd0 = $3; srv0 = $5; events0 = $1 }
  { if (slack != "" && $2 > rss0 + slack) grew = grew sprintf(" memory %d KiB after %d events (from %d after %d);", $2, $1, rss0, events0)
    if ($3 > fd0) grew = grew sprintf(" %d descriptors after %d events (from %d);", $3, $1, fd0)
    if (slack != "" && srv0 && $5 > srv0 + slack) grew = grew sprintf(" wineserver %d KiB after %d events (from %d);", $5, $1, srv0) }
  END { if (!base) { print "no samples after the warm-up"; exit 1 }
        if (grew != "") { print "grew:" grew; exit 1 } }' "$Work/samples" >"$Work/flat" ||
  Fail "$(head -c 2000 "$Work/flat")"

pid=$ProgramPid
EscapeEndsWithZero 30
left=$(SegmentsOf "$pid")
[ "$left" -eq 0 ] || Fail "$left shared segments of the program are left"

first=$(awk -v w="$warmup" 'NF >= 5 && $1 >= w { print; exit }' "$Work/samples")
last=$(tail -n 1 "$Work/samples")
read -r e0 rss0 fd0 _ srv0 <<<"$first"
read -r e1 rss1 fd1 _ srv1 <<<"$last"
summary="soak: $Platform, $elapsed s, $sent actions, $events events; resident $rss0 KiB after $e0 events, $rss1 KiB after $e1; descriptors $fd0, then $fd1"
[ ${#Emulator[@]} -eq 0 ] || summary="soak: $Platform under ${Emulator[*]}, $elapsed s, $sent actions, $events events; the picture only"
[ "$Platform" != wine ] || summary="$summary; wineserver $srv0 KiB, then $srv1 KiB"
Note "$summary"

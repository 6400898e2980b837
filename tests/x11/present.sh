#!/usr/bin/env bash
# A known pattern, half drawn before the first presentation and half after,
# shows on the screen byte for byte through each way of presenting: shared
# memory; the fallback when the server has no MIT-SHM; and the fallback when
# the server refuses to attach the segment (it runs as another user, who may
# not read it); the fallback when the layer cannot make its segment (in an IPC
# namespace of its own whose largest segment is one page, as a kernel whose
# pages the surface does not fill would refuse it); and in shared memory once
# the window has been made larger, where
# the picture stays at the window's corner. Bits 24-31 of the pattern are set
# and must not show.
# shellcheck source=tests/x11/lib.sh
. "$(dirname "$0")/lib.sh"
case "$2" in
  shared | resized)
    StartDisplay
    mapping="mapping=shared segment=removed attached=2" ;;
  no-extension)
    StartDisplay -extension MIT-SHM
    mapping="mapping=plain segment=none" ;;
  refused)
    [ "$(id -u)" = 0 ] || { echo "needs root to run the server as another user"; exit 77; }
    XvfbAs=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    StartDisplay
    mapping="mapping=shared segment=removed attached=1" ;;
  no-segment)
    [ "$(id -u)" = 0 ] || { echo "needs root for an IPC namespace of its own"; exit 77; }
    # shmmax is the namespace's own: the machine's stays as it is.
    ProbePrefix=(unshare --ipc sh -c 'echo 4096 >/proc/sys/kernel/shmmax && exec "$@"' sh)
    StartDisplay
    mapping="mapping=plain segment=none" ;;
  *) Fail "shared, no-extension, refused, no-segment or resized, not $2" ;;
esac
StartProbe present "$Work/expected.ppm"
WaitForLine ready
grep -qFx "$mapping" "$Work/probe.out" || Fail "the surface is not presented as \"$mapping\""
if [ "$2" = resized ]; then
  WaitForWindow
  timeout 10 xdotool windowsize --sync "$WindowId" 1600 1200 || Fail "could not resize the window"
fi
timeout 20 import -window root -crop "${ClientWidth}x${ClientHeight}+0+0" +repage -depth 8 "ppm:$Work/screen.ppm"
cmp "$Work/expected.ppm" "$Work/screen.ppm" || Fail "the screen differs from the pattern"
timeout 10 xdotool mousemove 5 5 key Escape
ExpectProbeExit 0
sed "s/@MAPPING@/$mapping/" "$Here/expected/present.txt" >"$Work/expected.txt"
ExpectOutput "$Work/expected.txt"
ExpectErrors ""
ExpectNoSegmentLeft

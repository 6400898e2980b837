# Sourced by the x11 test scripts: a private Xvfb on a free display, the probe
# in the background, bounded waits, and cleanup of everything started here.
set -euo pipefail
PROBE=$1
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
STARTED=()

cleanup() {
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$WORK"/*.out "$WORK"/*.err; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 1
}

# start_xvfb [Xvfb options...]: sets DISPLAY, XVFB_PID and XVFB_NUMBER. The
# server runs as the command in XVFB_AS, when that is set.
XVFB_AS=()
start_xvfb() {
  rm -f "$WORK/display"
  "${XVFB_AS[@]}" Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  STARTED+=("$XVFB_PID")
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  XVFB_NUMBER=$(head -n1 "$WORK/display")
  export DISPLAY=":$XVFB_NUMBER"
}

# start_probe ARGS...: the probe in the background, its output in probe.out and
# probe.err; PROBE_PID.
start_probe() {
  timeout 60 "$PROBE" "$@" >"$WORK/probe.out" 2>"$WORK/probe.err" &
  PROBE_PID=$!
  STARTED+=("$PROBE_PID")
  PROBE_REAL_PID=""
  for _ in $(seq 50); do
    PROBE_REAL_PID=$(pgrep -P "$PROBE_PID" || true)
    [ -n "$PROBE_REAL_PID" ] && break
    sleep 0.02
  done
}

# expect_no_segment_left: no System V segment the probe made outlives it.
expect_no_segment_left() {
  [ -n "$PROBE_REAL_PID" ] || fail "the probe's own process id is unknown"
  if awk -v pid="$PROBE_REAL_PID" 'NR > 1 && $5 == pid { found = 1 } END { exit !found }' \
      /proc/sysvipc/shm; then
    fail "a shared memory segment of the probe is left behind"
  fi
}

# wait_for_window TITLE: until a window of exactly that title is mapped.
wait_for_window() {
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null ||
    fail "no window \"$1\" shown"
}

# wait_for_line LINE: until the probe has printed exactly that line.
wait_for_line() {
  for _ in $(seq 100); do grep -qFx "$1" "$WORK/probe.out" && return; sleep 0.1; done
  fail "the probe never printed \"$1\""
}

# wait_probe CODE: the probe ends, with that exit code.
wait_probe() {
  local code=0
  wait "$PROBE_PID" || code=$?
  [ "$code" = "$1" ] || fail "the probe ended with $code, expected $1"
}

# expect_output FILE: the probe printed exactly FILE.
expect_output() {
  diff -u "$1" "$WORK/probe.out" >&2 || fail "the probe's output differs from $(basename "$1")"
}

# expect_errors TEXT: the probe's standard error is exactly TEXT.
expect_errors() {
  [ "$(cat "$WORK/probe.err")" = "$1" ] || fail "standard error is not \"$1\""
}

# A failing command names itself instead of ending the script silently.
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

TITLE="Bezier curves  sse2"

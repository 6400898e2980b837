#!/usr/bin/env bash
# What the frame loop costs on Wayland: the program (its Wayland layer) and a
# reference loop built here, which only pauses 2 ms and reads what the
# compositor sent, each alone in one sway headless (pixman, 1600x1200 at
# scale 1), then:
#   - at rest: SECONDS untouched; CPU per second of the program and of the
#     compositor, and passes per second;
#   - while drawing: 5 s of clicks from the tests' hand (wayland-hand), one
#     every 20 ms; CPU per click of the program and the compositor.
# Run through bench/frame-loop.sh wayland [SECONDS] (default 10 s at rest).
# Needs build/native: the program and wayland-hand.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
warmup=3
drawing=5  # seconds of clicks

TEST_NAME=wayland-frame-loop
E2E_BUILD=$here/build/native
export E2E_BUILD
# shellcheck source=tests/wayland/lib.sh
. "$here/tests/wayland/lib.sh"
counting=yes
perf stat -e raw_syscalls:sys_enter true >/dev/null 2>&1 || counting=''

# The floor: pause 2 ms, read whatever the compositor sent, again.
cat >"$Work/rest-loop.c" <<'EOC'
#include <poll.h>
#include <time.h>
#include <wayland-client.h>
int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) return 1;
  struct timespec pause = {0, 2000000};
  for (;;) {
    nanosleep(&pause, NULL);
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    wl_display_flush(display);
    struct pollfd connection = {wl_display_get_fd(display), POLLIN, 0};
    if (poll(&connection, 1, 0) > 0) wl_display_read_events(display);
    else wl_display_cancel_read(display);
    wl_display_dispatch_pending(display);
  }
}
EOC
cc -O2 -o "$Work/rest-loop" "$Work/rest-loop.c" -lwayland-client
chmod 755 "$Work/rest-loop"

StartCompositor 1
Compositor=$(cat "$Work/sway.pid")

# shellcheck source=bench/cpu-time.sh
. "$here/bench/cpu-time.sh"

# Measure LABEL COMMAND...: appends "LABEL rest-cpu/s passes/s cpu-per-click-us
# program-rest-cpu/s program-cpu-per-click-us" to results.
Measure() {
  local label=$1
  shift
  StartInBackground "$label" "${CompositorAs[@]}" "$@"
  local program=$BackgroundPid
  [ "$label" = reference ] || FindWindow
  sleep "$warmup"
  local c0 s0 t0 c1 s1 t1 passes=''
  c0=$(CpuNanoseconds "$program"); s0=$(CpuNanoseconds "$Compositor"); t0=$(NowNanoseconds)
  if [ -n "$counting" ]; then
    # clock_nanosleep, the pause of each pass (x86-64 number 230)
    perf stat -x, -o "$Work/$label.count" -t "$program" -e raw_syscalls:sys_enter \
      --filter "id == 230" -- sleep "$seconds" 2>/dev/null
    passes=$(awk -F, '/raw_syscalls/ {print $1}' "$Work/$label.count")
  else
    sleep "$seconds"
  fi
  c1=$(CpuNanoseconds "$program"); s1=$(CpuNanoseconds "$Compositor"); t1=$(NowNanoseconds)
  local rest own rate per_click='-' own_click='-'
  rest=$(awk -v c=$((c1 - c0 + s1 - s0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.4f", c / t}')
  own=$(awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.4f", c / t}')
  rate=$(awk -v n="${passes:-0}" -v t=$((t1 - t0)) 'BEGIN {printf "%.1f", n / (t / 1e9)}')
  if [ "$label" != reference ]; then
    c0=$(CpuNanoseconds "$program"); s0=$(CpuNanoseconds "$Compositor")
    local sent=0 end=$((SECONDS + drawing)) x=300
    while [ "$SECONDS" -lt "$end" ]; do
      Hand move "$x" 500
      Hand down
      Hand up
      sent=$((sent + 1)) x=$((300 + sent % 600))
      sleep 0.02
    done
    sleep 0.5
    c1=$(CpuNanoseconds "$program"); s1=$(CpuNanoseconds "$Compositor")
    per_click=$(awk -v c=$((c1 - c0 + s1 - s0)) -v n="$sent" 'BEGIN {printf "%.1f", c / n / 1000}')
    own_click=$(awk -v c=$((c1 - c0)) -v n="$sent" 'BEGIN {printf "%.1f", c / n / 1000}')
    Hand move 640 600
    PressKey Escape
    for _ in $(seq 100); do HasEnded "$label" && break; sleep 0.1; done
  fi
  EndInBackground "$label"
  echo "$label $rest $rate $per_click $own $own_click" >>"$Work/results"
}

Measure program "$Program"
Measure reference "$Work/rest-loop"

awk -v secs="$seconds" -v drawing="$drawing" '
  { rest[$1] = $2; rate[$1] = $3; click[$1] = $4; own[$1] = $5; ownClick[$1] = $6 }
  END {
    printf "frame loop on Wayland, sway headless (pixman) 1600x1200 at scale 1\n"
    printf "%-50s %10s %10s\n", "", "program", "reference"
    printf "%-50s %10.4f %10.4f\n", "at rest " secs " s: CPU per second, program + sway", rest["program"], rest["reference"]
    printf "%-50s %10.4f %10.4f\n", "  of which the program", own["program"], own["reference"]
    printf "%-50s %10.4f %10.4f\n", "  of which sway", rest["program"] - own["program"], rest["reference"] - own["reference"]
    printf "%-50s %10.1f %10.1f\n", "at rest: passes per second", rate["program"], rate["reference"]
    printf "%-50s %7.1f us\n", "drawing " drawing " s: CPU per click, program + sway", click["program"]
    printf "%-50s %7.1f us\n", "  of which the program", ownClick["program"]
    printf "at rest, program / reference: %6.2f\n", rest["program"] / rest["reference"]
  }' "$Work/results"

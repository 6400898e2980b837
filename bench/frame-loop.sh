#!/usr/bin/env bash
# What the frame loop costs the machine, native against Wine, in one run and one
# virtual display (Xvfb 1600x1200x24). Each program runs alone in it, then:
#   - at rest: SECONDS untouched; CPU per second of the program (for Wine, the
#     bezier.exe process plus its wineserver) and of the X server, and passes
#     per second. Beside them a reference loop built here, which only pauses
#     2 ms and polls the same display: the floor of any program that runs a
#     2 ms frame loop.
#   - input to screen: 200 clicks 20 ms apart, each timed from the XTest press to
#     the first drawing of the window (DAMAGE) over its spot after which the
#     dot shows; median and 99th percentile.
#   - while drawing: 5 s of clicks, one every 20 ms; CPU per click of the
#     program and the X server.
# Then the ratios native / Wine (and native / reference) against their targets.
#
#   bench/frame-loop.sh [SECONDS]       default 10 s at rest per program
#   bench/frame-loop.sh wayland [SECONDS]
#                                       the Wayland program beside a reference
#                                       loop under sway headless instead
#                                       (bench/wayland-frame-loop.sh)
# Needs build/native and build/windows-i686 (scripts/test.sh builds both): the
# programs, and the native build's DAMAGE and XTest client, e2e-watch.
#
# CPU time is read from /proc/PID/task/*/schedstat, in nanoseconds: a window at
# rest costs a few milliseconds a second, below what clock ticks can tell.
# Passes are counted by the kernel's syscall tracepoint (perf stat), one pause
# per pass: natively Sleep is clock_nanosleep; Wine's Sleep waits in select,
# which a 32-bit Wine issues as pselect6. Without perf the passes are left out.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = wayland ]; then
  shift
  exec bash "$here/bench/wayland-frame-loop.sh" "$@"
fi
seconds=${1:-10}
warmup=3      # seconds between the window showing and the measurement
drawing=5000  # milliseconds of clicks while drawing
clicks=200    # clicks timed from press to screen

# The display, the programs in the background and the cleanup are the tests'.
TEST_NAME=frame-loop
E2E_BUILD=$here/build/native
# shellcheck source=tests/support/display.sh
. "$here/tests/support/display.sh"
exe=$(dirname "$Build")/windows-i686/bezier.exe

for tool in Xvfb xdotool cc wine; do
  command -v $tool >/dev/null || Fail "$tool is not installed"
done
for file in "$Program" "$exe" "$Watch"; do
  [ -f "$file" ] || Fail "no $file; build the native and windows-i686 presets first"
done
counting=yes
perf stat -e raw_syscalls:sys_enter true >/dev/null 2>&1 || counting=''

# The floor: pause 2 ms, ask the display whether anything waits, again.
cat >"$Work/rest-loop.c" <<'EOF'
#include <X11/Xlib.h>
#include <time.h>
int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  struct timespec pause = {0, 2000000};
  for (;;) {
    nanosleep(&pause, NULL);
    XPending(display);
  }
}
EOF
cc -O2 -o "$Work/rest-loop" "$Work/rest-loop.c" -lX11

StartDisplay
# A Wine prefix of this run's own, so its wineserver is the program's alone.
PrepareWinePrefix

# shellcheck source=bench/cpu-time.sh
. "$here/bench/cpu-time.sh"

# Measure LABEL SYSCALL-ID KIND COMMAND...: runs COMMAND, lets it settle, and
# appends "LABEL rest-cpu/s passes/s median-us p99-us cpu-per-click-us
# program-rest-cpu/s" to results.
Measure() {
  local label=$1 syscall=$2 kind=$3
  shift 3
  StartInBackground "$label" "$@"
  local program=$BackgroundPid window='' server=''
  if [ "$kind" != reference ]; then
    WaitForWindow "$WindowTitle" 120
    window=$WindowId
  fi
  sleep "$warmup"
  [ "$kind" = wine ] && server=$(WineServerPid)

  local c0 x0 t0 c1 x1 t1 passes=''
  c0=$(CpuNanoseconds "$program" $server); x0=$(CpuNanoseconds "$XvfbPid"); t0=$(NowNanoseconds)
  if [ -n "$counting" ]; then
    perf stat -x, -o "$Work/$label.count" -t "$program" -e raw_syscalls:sys_enter \
      --filter "id == $syscall" -- sleep "$seconds" 2>/dev/null
    passes=$(awk -F, '/raw_syscalls/ {print $1}' "$Work/$label.count")
  else
    sleep "$seconds"
  fi
  c1=$(CpuNanoseconds "$program" $server); x1=$(CpuNanoseconds "$XvfbPid"); t1=$(NowNanoseconds)
  local rest own rate
  rest=$(awk -v c=$((c1 - c0 + x1 - x0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.4f", c / t}')
  own=$(awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.4f", c / t}')
  rate=$(awk -v n="${passes:-0}" -v t=$((t1 - t0)) 'BEGIN {printf "%.1f", n / (t / 1e9)}')

  local median='-' p99='-' per_click='-'
  if [ "$kind" != reference ]; then
    # Clicks along rows from (300, 300) and (300, 500): inside the client area of
    # both programs (Wine, without a window manager, puts it at (3, 22)).
    timeout 60 "$Watch" latency "$window" "$clicks" 300 300 | sort -n >"$Work/$label.latency"
    median=$(awk '{v[NR] = $1} END {printf "%.0f", v[int((NR + 1) / 2)]}' "$Work/$label.latency")
    p99=$(awk '{v[NR] = $1} END {i = int(NR * 0.99 + 0.999); printf "%.0f", v[i]}' "$Work/$label.latency")
    sleep 1
    c0=$(CpuNanoseconds "$program" $server); x0=$(CpuNanoseconds "$XvfbPid")
    local sent
    sent=$(timeout 60 "$Watch" clicks "$drawing" 300 500)
    sleep 0.5  # the last clicks are drawn
    c1=$(CpuNanoseconds "$program" $server); x1=$(CpuNanoseconds "$XvfbPid")
    per_click=$(awk -v c=$((c1 - c0 + x1 - x0)) -v n="$sent" 'BEGIN {printf "%.1f", c / n / 1000}')
    timeout 10 xdotool mousemove 640 600 key Escape
    # Escape ends it; whatever has not ended after 10 s is killed.
    for _ in $(seq 100); do HasEnded "$label" && break; sleep 0.1; done
  fi
  EndInBackground "$label"
  echo "$label $rest $rate $median $p99 $per_click $own" >>"$Work/results"
}

Measure native 230 native "$Program"                   # x86-64 clock_nanosleep
Measure wine 308 wine "$WineRun" "$exe"               # i386 pselect6
Measure reference 230 reference "$Work/rest-loop"
WINEPREFIX=$WINEPREFIX timeout 20 wineserver -w 2>/dev/null || true

awk -v secs="$seconds" -v clicks="$clicks" -v drawing="$drawing" '
  { rest[$1] = $2; rate[$1] = $3; med[$1] = $4; p99[$1] = $5; click[$1] = $6; own[$1] = $7 }
  function verdict(ok) { return ok ? "met" : "MISSED" }
  END {
    printf "frame loop, native against Wine, one Xvfb 1600x1200x24\n"
    printf "%-46s %10s %10s %10s\n", "", "native", "Wine", "reference"
    printf "%-46s %10.4f %10.4f %10.4f\n", "at rest " secs " s: CPU per second, program + X", rest["native"], rest["wine"], rest["reference"]
    printf "%-46s %10.4f %10.4f %10.4f\n", "  of which the program (+ wineserver)", own["native"], own["wine"], own["reference"]
    printf "%-46s %10.4f %10.4f %10.4f\n", "  of which the X server", rest["native"] - own["native"], rest["wine"] - own["wine"], rest["reference"] - own["reference"]
    printf "%-46s %10.1f %10.1f %10.1f\n", "at rest: passes per second", rate["native"], rate["wine"], rate["reference"]
    printf "%-46s %7.2f ms %7.2f ms\n", "input to screen, median of " clicks " clicks", med["native"] / 1000, med["wine"] / 1000
    printf "%-46s %7.2f ms %7.2f ms\n", "input to screen, 99th percentile", p99["native"] / 1000, p99["wine"] / 1000
    printf "%-46s %7.1f us %7.1f us\n", "drawing " drawing / 1000 " s: CPU per click, program + X", click["native"], click["wine"]
    r1 = rest["native"] / rest["wine"]; r2 = rest["native"] / rest["reference"]
    r3 = click["native"] / click["wine"]; r4 = med["native"] / med["wine"]; r5 = p99["native"] / p99["wine"]
    printf "at rest, native / Wine:            %6.3f  (target at most 0.03)  %s\n", r1, verdict(r1 <= 0.03)
    printf "at rest, native / reference:       %6.2f  (target at most 1.5)   %s\n", r2, verdict(r2 <= 1.5)
    printf "drawing, CPU per click native / Wine: %4.2f  (target at most 0.2) %s\n", r3, verdict(r3 <= 0.2)
    printf "input to screen, median native / Wine: %4.2f  (target at most 0.7) %s\n", r4, verdict(r4 <= 0.7)
    printf "input to screen, p99 native / Wine:    %4.2f  (target at most 0.7) %s\n", r5, verdict(r5 <= 0.7)
  }' "$Work/results"

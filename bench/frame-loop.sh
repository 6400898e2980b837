#!/usr/bin/env bash
# The frame loop at rest, native against Wine: both programs run, one after the
# other, in the same virtual display (one Xvfb, 1600x1200x24), untouched for a
# fixed number of seconds each, and for each we report
#   - start-up: exec to the first pass's pause (see below);
#   - passes per second;
#   - CPU per pass and per second of the program and of the X server, from the
#     utime+stime deltas in /proc/<pid>/stat over the measured seconds (for Wine
#     the program is the bezier.exe process plus its wineserver);
#   - peak resident memory (VmHWM) of the program;
# and then native / Wine for CPU per pass and CPU per second.
#
#   bench/frame-loop.sh [seconds]      default 10 seconds per program
#   BEZIER_NATIVE, BEZIER_EXE          the programs (default build/native/bezier,
#                                      build/windows-i686/bezier.exe)
#   BEZIER_FRAMELOOP_PREFIX            Wine prefix of these runs (default a
#                                      private one under $TMPDIR, made on first use)
#
# How passes are counted. Every pass pauses 2 ms exactly once, and nothing else
# in the main thread makes the same system call: natively Sleep is nanosleep,
# which glibc issues as clock_nanosleep; Wine's Sleep (NtDelayExecution) yields
# with sched_yield and then waits in select(0, NULL, NULL, NULL, &timeout),
# which a 32-bit Wine issues as pselect6. sched_yield is no use as a counter,
# because Wine's PeekMessage yields too when no message waits, so a pass has one
# yield or two. A trace of a whole run (perf record of the main thread's system
# calls) shows the main thread's first select is the first pass's pause and
# every pass has exactly one. The calls are counted by the kernel's syscall
# tracepoint (perf stat with a filter on the call number), which does not stop
# the process; strace would stop it twice on every traced call and slow the
# very loop being measured. The CPU figures come from /proc while perf counts.
#
# Start-up is measured from the exec of the launched command (the program, or
# cmake/wine-run.sh for Wine) to the main thread's first pause, both taken from
# one perf record of that process: the pause follows the first presentation of
# the whole surface (natively the X server has answered the round trip after it;
# Wine's window surface may reach the server during the pass after). Wine is
# started cold: no wineserver runs for the prefix, so Wine's start-up includes
# starting its server and its system processes, as a first launch does.
#
# Needs Xvfb, xdotool, perf with access to tracepoints (root, or a low
# kernel.perf_event_paranoid), and wine for the second half.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
native=${BEZIER_NATIVE:-$here/build/native/bezier}
exe=${BEZIER_EXE:-$here/build/windows-i686/bezier.exe}
export WINEPREFIX=${BEZIER_FRAMELOOP_PREFIX:-${TMPDIR:-/tmp}/bezier-frameloop-prefix-$(id -u)}
warmup=5  # seconds between the window showing and the measurement, so that what
          # is measured is idle running, not the tail of start-up
title='Bezier curves  sse2'

for tool in Xvfb xdotool perf; do
  command -v $tool >/dev/null || { echo "frame-loop: $tool is not installed" >&2; exit 1; }
done
[ -x "$native" ] || { echo "frame-loop: no $native; build the native program first" >&2; exit 1; }
[ -f "$exe" ] || { echo "frame-loop: no $exe; build the windows-i686 program first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/frame-loop.XXXXXX")
xvfb=''
program=''
recorder=''
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

tick=$(getconf CLK_TCK)
# utime + stime of a process (all its threads), in clock ticks; the fields are
# counted after the command name, which may hold spaces.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
  echo "${stat##*) }" | awk '{print $12 + $13}'
}
now() { echo "$EPOCHREALTIME"; }
peak_kib() { { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; } 2>/dev/null || echo 0; }

# Processes started with our Wine prefix in their environment (Xvfb too, which
# the caller leaves out): the server, the program and Wine's system processes.
prefix_pids() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "${p#/proc/}"
  done
}
wine_server_pid() {
  local p
  for p in $(prefix_pids); do
    case $(cat "/proc/$p/comm" 2>/dev/null) in wineserver*) echo "$p"; return ;; esac
  done
}
alive() {
  local state
  state=$(awk '/^State:/ {print $2}' "/proc/$1/status" 2>/dev/null) && [ -n "$state" ] && [ "$state" != Z ]
}
sum_ticks() { local t=0 p; for p in "$@"; do t=$((t + $(cpu_ticks "$p"))); done; echo $t; }

# One virtual display for both programs, on a number well away from the ones
# people and other scripts usually take.
for n in $(seq 90 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp 2>"$work/xvfb.log" &
  xvfb=$!
  export DISPLAY=:$n
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; kill -0 $xvfb 2>/dev/null || break; sleep 0.1; done
  kill -0 $xvfb 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ] && break
  wait $xvfb 2>/dev/null || true
  xvfb=''
done
[ -n "$xvfb" ] || { echo "frame-loop: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

wine_run=$here/cmake/wine-run.sh
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "frame-loop: making the Wine prefix $WINEPREFIX (once)" >&2
  "$wine_run" wineboot >/dev/null 2>&1 || true
fi
wineserver -k 2>/dev/null || true  # our prefix only: Wine starts cold below
wineserver -w 2>/dev/null || true

# run LABEL SYSCALL-FILTER COMMAND...: start-up, then SECONDS of idle running.
run() {
  local label=$1 filter=$2
  shift 2
  # The launcher stops itself, so its pid is known and traced before it execs.
  bash -c 'kill -STOP $$; exec "$@"' launcher "$@" >"$work/$label.out" 2>&1 &
  program=$!
  until grep -q '^State:.*T' "/proc/$program/status" 2>/dev/null; do sleep 0.01; done
  perf record -q -o "$work/$label.data" -p "$program" \
    -e sched:sched_process_exec -e raw_syscalls:sys_enter --filter "$filter" >/dev/null 2>&1 &
  recorder=$!
  sleep 1  # perf attaches
  kill -CONT "$program"
  timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null
  sleep "$warmup"
  kill -INT "$recorder"
  wait "$recorder" 2>/dev/null || true
  recorder=''
  startup=$(perf script -i "$work/$label.data" -F tid,time,event 2>/dev/null | awk -v tid="$program" '
    $1 != tid { next }
    /sched_process_exec/ { if (exec == "") exec = $2 + 0; next }
    exec != "" { printf "%.1f", ($2 - exec) * 1000; found = 1; exit }
    END { if (!found) print "n/a" }')

  local server others
  server=$(wine_server_pid || true)
  others=$(prefix_pids | grep -vx -e "$program" -e "${server:-none}" -e "$xvfb" || true)
  local p0 s0 x0 o0 t0 p1 s1 x1 o1 t1
  p0=$(cpu_ticks "$program"); s0=$(sum_ticks $server); x0=$(cpu_ticks "$xvfb"); o0=$(sum_ticks $others)
  t0=$(now)
  perf stat -x, -o "$work/$label.count" -t "$program" -e raw_syscalls:sys_enter --filter "$filter" \
    -- sleep "$seconds" 2>/dev/null
  t1=$(now)
  p1=$(cpu_ticks "$program"); s1=$(sum_ticks $server); x1=$(cpu_ticks "$xvfb"); o1=$(sum_ticks $others)
  local passes peak server_peak
  passes=$(awk -F, '/raw_syscalls/ {print $1}' "$work/$label.count")
  peak=$(peak_kib "$program")
  server_peak=0
  [ -n "$server" ] && server_peak=$(peak_kib "$server")

  # Escape ends both programs; without a window manager the key goes to the
  # window under the pointer, and (640, 600) is inside the client area of both.
  xdotool mousemove 640 600 key Escape
  for _ in $(seq 100); do alive "$program" || break; sleep 0.1; done
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=''

  awk -v label="$label" -v tick="$tick" -v secs="$seconds" -v wall="$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')" \
    -v passes="$passes" -v prog=$((p1 - p0)) -v serv=$((s1 - s0)) -v xs=$((x1 - x0)) -v oth=$((o1 - o0)) \
    -v peak="$peak" -v speak="$server_peak" -v startup="$startup" 'BEGIN {
      rate = passes / secs
      p = prog / tick / wall; s = serv / tick / wall; x = xs / tick / wall; o = oth / tick / wall
      printf "%s %s %.1f %.4f %.4f %.4f %.4f %d %d %d\n", label, startup, rate, p, s, x, o, peak, speak, passes
    }' >>"$work/results"
}

run native 'id == 230' "$native"   # x86-64 clock_nanosleep
run wine 'id == 308' "$wine_run" "$exe"  # i386 pselect6
wineserver -w 2>/dev/null || true

# Figures: CPU per second is CPU seconds per second of running (1.000 = one core);
# CPU per pass is that divided by the passes per second, in milliseconds.
awk -v secs="$seconds" -v display="$DISPLAY" '
  { label[NR] = $1; st[NR] = $2; rate[NR] = $3; p[NR] = $4; s[NR] = $5; x[NR] = $6; o[NR] = $7
    peak[NR] = $8; speak[NR] = $9; n[NR] = $10 }
  function pass(v, i) { return rate[i] ? v / rate[i] * 1000 : 0 }
  END {
    printf "frame loop at rest, %d s each, one Xvfb 1600x1200x24 (%s)\n", secs, display
    printf "%-44s %12s %12s\n", "", "native", "Wine"
    printf "%-44s %9s ms %9s ms\n", "start-up, exec to the first pause", st[1], st[2]
    printf "%-44s %12d %12d\n", "passes counted (one pause each)", n[1], n[2]
    printf "%-44s %12.1f %12.1f\n", "passes per second", rate[1], rate[2]
    printf "%-44s %9.3f ms %9.3f ms\n", "CPU per pass, program process", pass(p[1], 1), pass(p[2], 2)
    printf "%-44s %12s %9.3f ms\n", "CPU per pass, wineserver", "-", pass(s[2], 2)
    printf "%-44s %9.3f ms %9.3f ms\n", "CPU per pass, X server", pass(x[1], 1), pass(x[2], 2)
    printf "%-44s %9.3f ms %9.3f ms\n", "CPU per pass, program + X server", pass(p[1] + s[1] + x[1], 1), pass(p[2] + s[2] + x[2], 2)
    printf "%-44s %12.3f %12.3f\n", "CPU per second, program (+ wineserver)", p[1] + s[1], p[2] + s[2]
    printf "%-44s %12.3f %12.3f\n", "CPU per second, X server", x[1], x[2]
    printf "%-44s %12.3f %12.3f\n", "CPU per second, program + X server", p[1] + s[1] + x[1], p[2] + s[2] + x[2]
    printf "%-44s %12s %12.3f\n", "CPU per second, Wine system processes (not above)", "-", o[2]
    printf "%-44s %8.1f MiB %8.1f MiB\n", "peak resident (VmHWM), program process", peak[1] / 1024, peak[2] / 1024
    printf "%-44s %12s %8.1f MiB\n", "peak resident (VmHWM), wineserver", "-", speak[2] / 1024
    cp1 = pass(p[1] + s[1] + x[1], 1); cp2 = pass(p[2] + s[2] + x[2], 2)
    cs1 = p[1] + s[1] + x[1]; cs2 = p[2] + s[2] + x[2]
    printf "native / Wine, CPU per pass (program + X server):   %.2f  (target at most 0.6)\n", cp2 ? cp1 / cp2 : 0
    printf "native / Wine, CPU per second (program + X server): %.2f  (target at most 0.5)\n", cs2 ? cs1 / cs2 : 0
    printf "native / Wine, CPU per second, Wine system processes counted too: %.2f\n", cs2 + o[2] ? cs1 / (cs2 + o[2]) : 0
  }' "$work/results"

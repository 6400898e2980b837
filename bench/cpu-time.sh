# shellcheck shell=bash
# What the frame-loop measurements read their clocks with, sourced by
# bench/frame-loop.sh and bench/wayland-frame-loop.sh.
#   CpuNanoseconds PID...  CPU nanoseconds of processes, all their threads, from
#                          /proc/PID/task/*/schedstat
#   NowNanoseconds         the wall clock in nanoseconds

CpuNanoseconds() {
  local total=0 pid task
  for pid in "$@"; do
    for task in /proc/"$pid"/task/*/schedstat; do
      [ -r "$task" ] && total=$((total + $(cut -d' ' -f1 "$task" 2>/dev/null || echo 0)))
    done
  done
  echo "$total"
}

NowNanoseconds() { date +%s%N; }

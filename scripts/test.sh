#!/usr/bin/env bash
# Installs what is missing, then runs the CMake workflow of every preset (each
# configures, builds and tests one configuration; CMakePresets.json says what
# each is), in the order the workflows are listed there (the longest first):
# side by side when the machine has the cores for it, one after another when
# it has not. Those
# running share the machine's cores: one pool of build jobs for all of them (a
# make jobserver) and a share of the test jobs each. The Windows, aarch64 and
# web builds make the native tools their tests compare against once between
# them, under a lock (cmake/BezierTests.cmake). Each test has an X server of
# its own, and only the Windows build runs Wine (in a shared prefix of this
# tree's, or one of the test's own), so the configurations share no display
# and no Wine server.
# Usage: scripts/test.sh [PRESET...]   (default: every workflow preset)
# It prints a line as each configuration starts and one as it ends, with its
# counts and time; each one's whole log is build/PRESET/test.log. At the end:
# the output of each failed test again, a line for each failed or skipped
# configuration, and "all: N passed, N failed", with exit code 0 only when
# nothing failed. A failed configuration, or Ctrl-C, stops the others: every
# process a configuration started is ended, also one that left its session
# (a Wine server), so no X server, Wine server or browser is left behind.
#   BEZIER_DEB_ARCH    the machine's Debian architecture (default: dpkg
#                      --print-architecture); an arm64 machine leaves out the
#                      configurations that need an x86-64 one
#   BEZIER_TEST_CORES  the cores to share out (default: nproc, which counts
#                      the cores this process may use: taskset -c 0,1 gives 2)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)

arch=${BEZIER_DEB_ARCH:-$(dpkg --print-architecture)}
cores=${BEZIER_TEST_CORES:-$(nproc)}
[[ $cores =~ ^[1-9][0-9]*$ ]] || { echo "test: BEZIER_TEST_CORES is not a number of cores: $cores" >&2; exit 2; }

scripts/install-deps.sh all || exit 1

presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
  # The listing names each preset in quotes, one a line, after a heading.
  mapfile -t presets < <(cmake --workflow --list-presets | sed -n 's/^ *"\([^"]*\)".*/\1/p')
  [ ${#presets[@]} -gt 0 ] || { echo "test: cmake lists no workflow presets" >&2; exit 1; }
fi

# SkipReason PRESET: why this machine cannot run PRESET; nothing when it can.
SkipReason() {
  case $arch:$1 in
    arm64:windows-i686) echo "needs an x86 machine for Wine" ;;
    arm64:linux-aarch64) echo "the cross build; on an arm64 machine native is the aarch64 build" ;;
  esac
}
queue=() skipped=()
for preset in "${presets[@]}"; do
  reason=$(SkipReason "$preset")
  if [ -n "$reason" ]; then skipped+=("$preset ($reason)"); else queue+=("$preset"); fi
done

# Two cores or more for each configuration running, so two or three cores run
# one at a time. Builds share one pool of jobs, a token each, over all the
# cores (each make also runs one job without a token). Tests mostly wait on X
# servers, Wine and browsers (one configuration's tests at 8 jobs kept 2 to
# 2.6 cores busy), so each configuration runs three times its share of the
# cores as test jobs, and 8 at most.
slots=$((cores / 2))
[ "$slots" -le ${#queue[@]} ] || slots=${#queue[@]}
[ "$slots" -ge 1 ] || slots=1
test_jobs=$((3 * cores / slots))
[ "$test_jobs" -le 8 ] || test_jobs=8
tokens=$((cores - slots))
[ "$tokens" -ge 1 ] || tokens=1
jobserver_fifo=$(mktemp -u "${TMPDIR:-/tmp}/bezier-jobs.XXXXXX")
mkfifo "$jobserver_fifo" || exit 1
exec {jobserver}<>"$jobserver_fifo"
rm -f "$jobserver_fifo"
printf "%${tokens}s" '' | tr ' ' + >&"$jobserver"
export MAKEFLAGS="-j$cores --jobserver-auth=$jobserver,$jobserver"
export CTEST_PARALLEL_LEVEL=$test_jobs
# The Wine prefix the Windows build's tests share is this tree's own, so its
# Wine server is no other tree's, and ending it ends no one else's tests.
BEZIER_WINEPREFIX_SHARED=shared-$(printf %s "$root" | cksum | cut -d' ' -f1)
export BEZIER_WINEPREFIX_SHARED

if [ "$slots" -gt 1 ]; then
  echo "test: ${#queue[@]} configurations, $slots at a time, on $cores cores ($test_jobs test jobs each)"
else
  echo "test: ${#queue[@]} configurations, one at a time, on $cores cores ($test_jobs test jobs)"
fi

# Each configuration runs in a session of its own (setsid), so that Ctrl-C
# reaches this script alone and the configuration's processes can be ended as
# one group; its processes carry the tag BEZIER_TEST_RUN in their environment,
# which finds those that made a session of their own.
declare -A running=() started=() stopped=()
passed=0 failed=0 broken=() reprint=() stopping=

Tag() { echo "$$:$1"; }

# Tagged PRESET: the processes of PRESET's configuration still running.
Tagged() {
  grep -lszxF "BEZIER_TEST_RUN=$(Tag "$1")" /proc/[0-9]*/environ | sed 's|^/proc/\([0-9]*\)/environ$|\1|'
}

# EndLeftOver PRESET SECONDS: gives what is left of PRESET's processes SECONDS
# to end by themselves (a Wine server stays a few seconds after its last
# program), then ends them; names them in the log.
EndLeftOver() {
  local preset=$1 wait=$2 pids
  for _ in $(seq $((wait * 5))); do
    [ -n "$(Tagged "$preset")" ] || return 0
    sleep 0.2
  done
  pids=$(Tagged "$preset" | paste -sd,)
  [ -n "$pids" ] || return 0
  echo "test: ended what the configuration left running: $(ps -o pid=,comm= -p "$pids" | paste -sd,)" \
    >>"build/$preset/test.log"
  # shellcheck disable=SC2046 # one process id a word
  kill -TERM $(Tagged "$preset") 2>/dev/null
  for _ in $(seq 15); do
    [ -n "$(Tagged "$preset")" ] || return 0
    sleep 0.2
  done
  # shellcheck disable=SC2046
  kill -KILL $(Tagged "$preset") 2>/dev/null
  return 0
}

# Stop REASON: ends every configuration still running, its session's group
# first, then what left it; starts no more.
Stop() {
  [ -z "$stopping" ] || return 0
  stopping=$1
  local pid
  for pid in "${!running[@]}"; do
    stopped[$pid]=1
    kill -TERM -- "-$pid" 2>/dev/null
  done
  for pid in "${!running[@]}"; do
    for _ in $(seq 25); do
      kill -0 -- "-$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill -KILL -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    Finish "$pid" 1
  done
}
trap 'Stop "Ctrl-C"' INT
trap 'Stop "a signal to stop"' TERM HUP

Start() {
  local preset=$1
  mkdir -p "build/$preset"
  # What a failed configuration printed before this run is not its output now.
  rm -f "build/$preset/Testing/Temporary/LastTest.log" "build/$preset/Testing/Temporary/LastTestsFailed.log"
  (
    export BEZIER_TEST_RUN
    BEZIER_TEST_RUN=$(Tag "$preset")
    exec setsid cmake --workflow --preset "$preset"
  ) >"build/$preset/test.log" 2>&1 </dev/null &
  running[$!]=$preset
  started[$preset]=$SECONDS
  echo "==== $preset: started (log build/$preset/test.log)"
}

# FailedOutput PRESET NAME: what the failed test NAME printed, from the log
# CTest keeps of the last run, at most its last 100 lines.
FailedOutput() {
  awk -v name="$2" '
    /^[0-9]+\/[0-9]+ Test: / { inside = substr($0, index($0, ": ") + 2) == name; next }
    inside && /^Output:$/ { getline; output = 1; next }
    inside && output && $0 == "<end of output>" { exit }
    inside && output { print }' "build/$1/Testing/Temporary/LastTest.log" 2>/dev/null >"$scratch"
  local lines
  lines=$(wc -l <"$scratch")
  [ "$lines" -le 100 ] || echo "(its first $((lines - 100)) lines are in build/$1/test.log)"
  tail -n 100 "$scratch"
}
scratch=$(mktemp)

# Finish PID STATUS: counts what the configuration of PID did, and prints its
# line. A configuration that did not build, or whose tests did not run, or that
# failed after all its tests passed, counts as one failed more, so the closing
# line never hides a broken one.
Finish() {
  local pid=$1 status=$2 preset=${running[$1]} line total bad time
  unset "running[$pid]"
  if [ -n "${stopped[$pid]:-}" ]; then EndLeftOver "$preset" 0; else EndLeftOver "$preset" 5; fi
  time=$((SECONDS - ${started[$preset]}))
  if [ -n "${stopped[$pid]:-}" ]; then
    failed=$((failed + 1))
    broken+=("$preset (stopped after $time s: $stopping)")
    echo "==== $preset: stopped after $time s"
    return
  fi
  # ctest's closing line: "100% tests passed, 0 tests failed out of 42"
  if line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "build/$preset/test.log" | tail -n 1); then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    echo "==== $preset: $((total - bad)) passed, $bad failed in $time s"
    if [ "$bad" -gt 0 ]; then
      broken+=("$preset ($bad of $total tests failed)")
      reprint+=("$preset")
    elif [ "$status" -ne 0 ]; then
      failed=$((failed + 1))
      broken+=("$preset (exit code $status after its tests passed)")
    fi
  else
    failed=$((failed + 1))
    broken+=("$preset (did not build, or its tests did not run; exit code $status)")
    reprint+=("$preset")
    echo "==== $preset: did not build, or its tests did not run, in $time s"
  fi
  [ "$status" -eq 0 ] || Stop "$preset failed"
}

next=0
while :; do
  while [ -z "$stopping" ] && [ ${#running[@]} -lt "$slots" ] && [ "$next" -lt ${#queue[@]} ]; do
    Start "${queue[next]}"
    next=$((next + 1))
  done
  [ ${#running[@]} -gt 0 ] || break
  wait -n -p ended
  status=$?
  if [ -n "${ended:-}" ] && [ -n "${running[$ended]:-}" ]; then
    Finish "$ended" "$status"
    continue
  fi
  # A signal ended the wait, and its trap has run; or a configuration ended by
  # a signal, which the wait does not report once the shell has seen it end.
  for pid in "${!running[@]}"; do
    kill -0 "$pid" 2>/dev/null && continue
    wait "$pid" 2>/dev/null
    Finish "$pid" 1
  done
  sleep 0.2
done
exec {jobserver}>&-
for preset in "${queue[@]:next}"; do
  failed=$((failed + 1))
  broken+=("$preset (not started: $stopping)")
done

for preset in "${reprint[@]}"; do
  log=build/$preset/test.log
  mapfile -t names < <(sed -n 's/^[0-9]*://p' "build/$preset/Testing/Temporary/LastTestsFailed.log" 2>/dev/null)
  if [ ${#names[@]} -eq 0 ]; then
    echo
    echo "---- $preset, the end of $log:"
    tail -n 40 "$log"
    continue
  fi
  for name in "${names[@]}"; do
    echo
    # ctest's line for it: " 5/42 Test  #5: NAME ....***Failed    0.01 sec"
    how=$(grep -F " $name " "$log" | sed -n 's/.*\*\*\*\([A-Za-z][A-Za-z :]*[a-z]\).*/\1/p' | tail -n 1)
    echo "---- $preset: $name: ${how:-Failed}"
    FailedOutput "$preset" "$name"
  done
done
rm -f "$scratch"

echo
for configuration in "${broken[@]}"; do echo "failed configuration: $configuration"; done
for configuration in "${skipped[@]}"; do echo "skipped configuration: $configuration"; done
echo "all: $passed passed, $failed failed"
[ ${#broken[@]} -eq 0 ]

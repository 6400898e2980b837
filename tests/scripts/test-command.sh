#!/usr/bin/env bash
# scripts/test.sh itself, run in a small tree of its own whose presets each
# configure a few tests in no time (one passes, one fails, one hangs with a
# child and a process in a session of its own, one leaves such a process
# behind, one does not configure), with the install step a stand-in:
#   - side by side when the cores allow, one at a time on two cores, a line
#     as each configuration starts and ends, its log in build/PRESET/test.log;
#   - a failed test's output printed again at the end, the failed configuration
#     named and the closing line's counts;
#   - on an arm64 machine windows-i686 and linux-aarch64 left out, each named
#     with its reason before the closing line, and not counted as failures;
#   - a failed configuration, or Ctrl-C, stopping the others, and no process a
#     configuration started left running, in its session or out of it.
#   tests/scripts/test-command.sh SCRIPTS_TEST_SH
set -euo pipefail
test_sh=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/bezier-test-command.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"

tree=$work/tree
mkdir -p "$tree/scripts"
cp "$test_sh" "$tree/scripts/test.sh"
printf '#!/bin/sh\necho "$*" >>"$(dirname "$0")/installed"\n' >"$tree/scripts/install-deps.sh"
chmod +x "$tree/scripts/install-deps.sh"
cat >"$tree/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
set(KIND pass CACHE STRING "")
add_test(NAME passes COMMAND true)
if(KIND STREQUAL fail)
  add_test(NAME fails COMMAND sh -c "echo the failing test said this; exit 1")
elseif(KIND STREQUAL broken)
  # Once the hanging test runs, so that there is something to stop.
  execute_process(COMMAND sh -c "for i in $(seq 300); do [ -s ../hangs/escaped.pid ] && exit; sleep 0.1; done"
                  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  message(FATAL_ERROR "this one does not configure")
elseif(KIND STREQUAL hang)
  # A child of the test, and a process that made a session of its own, as a
  # Wine server does; then it waits until it is stopped.
  add_test(NAME hangs COMMAND sh -c
    "sleep 600 & echo $! >child.pid; setsid sleep 600 & echo $! >escaped.pid; wait")
elseif(KIND STREQUAL leave)
  # A daemon keeps no pipe of CTest's open, so the test ends.
  add_test(NAME leaves COMMAND sh -c "setsid sleep 600 >/dev/null 2>&1 & echo $! >escaped.pid")
endif()
EOF
{
  echo '{"version": 6, "configurePresets": ['
  sep=
  for preset in native:pass windows-i686:pass linux-aarch64:pass fails:fail broken:broken hangs:hang leaves:leave; do
    printf '%s{"name": "%s", "binaryDir": "${sourceDir}/build/${presetName}", "cacheVariables": {"KIND": "%s"}}\n' \
      "$sep" "${preset%%:*}" "${preset#*:}"
    sep=,
  done
  echo '], "buildPresets": ['
  sep=
  for preset in native windows-i686 linux-aarch64 fails broken hangs leaves; do
    printf '%s{"name": "%s", "configurePreset": "%s"}\n' "$sep" "$preset" "$preset"
    sep=,
  done
  echo '], "testPresets": ['
  sep=
  for preset in native windows-i686 linux-aarch64 fails broken hangs leaves; do
    printf '%s{"name": "%s", "configurePreset": "%s", "output": {"outputOnFailure": true}}\n' "$sep" "$preset" "$preset"
    sep=,
  done
  echo '], "workflowPresets": ['
  sep=
  for preset in native windows-i686 linux-aarch64 fails broken hangs leaves; do
    printf '%s{"name": "%s", "steps": [{"type": "configure", "name": "%s"}, {"type": "build", "name": "%s"}, {"type": "test", "name": "%s"}]}\n' \
      "$sep" "$preset" "$preset" "$preset" "$preset"
    sep=,
  done
  echo ']}'
} >"$tree/CMakePresets.json"

# Run CORES ARCH PRESET...: test.sh in the tree; its output in $work/out, its
# exit code in rc.
Run() {
  local cores=$1 arch=$2
  shift 2
  rc=0
  BEZIER_TEST_CORES=$cores BEZIER_DEB_ARCH=$arch timeout 120 "$tree/scripts/test.sh" "$@" >"$work/out" 2>&1 || rc=$?
}
Says() {
  grep -qxF -- "$1" "$work/out" || Fail "test.sh did not print '$1'; it printed: $(cat "$work/out")"
}
# LineOf PATTERN: the number of the first line that is PATTERN (grep -E).
LineOf() {
  grep -nxE -- "$1" "$work/out" | head -n 1 | cut -d: -f1 | grep . || Fail "no line '$1' in: $(cat "$work/out")"
}
# Gone PIDFILE: the process is no more, or only a zombie its new parent has not
# reaped yet.
Gone() {
  local pid
  pid=$(cat "$1") || Fail "no $1: the test that starts it did not run"
  case $(ps -o stat= -p "$pid") in
    '' | Z*) ;;
    *) kill "$pid"; Fail "process $pid ($(basename "$1")) was left running" ;;
  esac
}

# On x86-64, everything; side by side with the cores for it.
Run 8 amd64 native windows-i686 linux-aarch64
[ "$rc" -eq 0 ] || Fail "a run that passes ended with $rc: $(cat "$work/out")"
Says "test: 3 configurations, 3 at a time, on 8 cores (8 test jobs each)"
Says "all: 3 passed, 0 failed"
! grep -q '^skipped configuration' "$work/out" || Fail "an x86-64 machine skipped: $(cat "$work/out")"
[ "$(grep -c '^==== .*: started (log build/.*/test.log)$' "$work/out")" -eq 3 ] || Fail "not three start lines: $(cat "$work/out")"
[ "$(LineOf '==== linux-aarch64: started .*')" -lt "$(LineOf '==== .*: 1 passed, 0 failed in [0-9]+ s')" ] ||
  Fail "the three did not start before the first ended: $(cat "$work/out")"
grep -qx '100% tests passed, 0 tests failed out of 1' "$tree/build/windows-i686/test.log" ||
  Fail "build/windows-i686/test.log is not the configuration's whole log"
grep -qx all "$tree/scripts/installed" || Fail "test.sh did not install the whole list first"

# On two cores, one after another.
Run 2 amd64 native windows-i686
[ "$rc" -eq 0 ] || Fail "a run on two cores ended with $rc: $(cat "$work/out")"
Says "test: 2 configurations, one at a time, on 2 cores (6 test jobs)"
[ "$(LineOf '==== native: 1 passed, 0 failed in [0-9]+ s')" -lt "$(LineOf '==== windows-i686: started .*')" ] ||
  Fail "on two cores the second started before the first ended: $(cat "$work/out")"

# On arm64, the two that need an x86-64 machine are left out, each named.
Run 8 arm64 native windows-i686 linux-aarch64
[ "$rc" -eq 0 ] || Fail "skipped configurations made the run fail ($rc): $(cat "$work/out")"
Says "skipped configuration: windows-i686 (needs an x86 machine for Wine)"
Says "skipped configuration: linux-aarch64 (the cross build; on an arm64 machine native is the aarch64 build)"
Says "all: 1 passed, 0 failed"
[ "$(LineOf 'skipped configuration: linux-aarch64 .*')" -lt "$(LineOf 'all: .*')" ] ||
  Fail "the skipped lines do not come before the closing one"
! grep -q 'windows-i686: started' "$work/out" || Fail "arm64 ran windows-i686"

# A failed test: its output again at the end, its configuration named. (Alone,
# since a failed configuration stops the others.)
Run 8 amd64 fails
[ "$rc" -ne 0 ] || Fail "a run with a failed test ended with 0"
Says "---- fails: fails: Failed"
Says "the failing test said this"
Says "failed configuration: fails (1 of 2 tests failed)"
Says "all: 1 passed, 1 failed"
[ "$(LineOf 'the failing test said this')" -gt "$(LineOf '==== fails: 1 passed, 1 failed in [0-9]+ s')" ] ||
  Fail "the failed test's output is not printed again after the configurations' lines"

# A configuration that does not configure stops the one that hangs: its test,
# its child and the process in a session of its own all end.
Run 8 amd64 hangs broken
[ "$rc" -ne 0 ] || Fail "a run with a broken configuration ended with 0"
Says "failed configuration: broken (did not build, or its tests did not run; exit code 1)"
grep -qx 'failed configuration: hangs (stopped after [0-9]* s: broken failed)' "$work/out" ||
  Fail "the hanging configuration was not stopped when the other failed: $(cat "$work/out")"
grep -q "this one does not configure" "$work/out" || Fail "the end of the broken configuration's log is not shown"
Says "all: 0 passed, 2 failed"
Gone "$tree/build/hangs/child.pid"
Gone "$tree/build/hangs/escaped.pid"

# Ctrl-C: the script stops every configuration and ends every process of theirs.
rm -f "$tree/build/hangs/child.pid" "$tree/build/hangs/escaped.pid"
set -m  # the script in the background keeps SIGINT, as in a terminal's foreground
BEZIER_TEST_CORES=8 BEZIER_DEB_ARCH=amd64 "$tree/scripts/test.sh" hangs native >"$work/out" 2>&1 &
script=$!
set +m
for _ in $(seq 300); do [ -s "$tree/build/hangs/escaped.pid" ] && break; sleep 0.1; done
[ -s "$tree/build/hangs/escaped.pid" ] || { kill -INT "$script"; Fail "the hanging test did not start"; }
kill -INT "$script"
rc=0
for _ in $(seq 600); do kill -0 "$script" 2>/dev/null || break; sleep 0.1; done
kill -0 "$script" 2>/dev/null && { kill -KILL "$script"; Fail "test.sh did not end after Ctrl-C"; }
wait "$script" || rc=$?
[ "$rc" -ne 0 ] || Fail "test.sh ended with 0 after Ctrl-C"
grep -qx 'failed configuration: hangs (stopped after [0-9]* s: Ctrl-C)' "$work/out" ||
  Fail "Ctrl-C did not stop the hanging configuration: $(cat "$work/out")"
Gone "$tree/build/hangs/child.pid"
Gone "$tree/build/hangs/escaped.pid"

# What a configuration leaves running when it has passed is ended, and named in its log.
Run 8 amd64 leaves
[ "$rc" -eq 0 ] || Fail "a run that passes ended with $rc: $(cat "$work/out")"
Gone "$tree/build/leaves/escaped.pid"
grep -q '^test: ended what the configuration left running: .*sleep' "$tree/build/leaves/test.log" ||
  Fail "the log does not name what was left running"
Pass "test.sh: side by side, one at a time, skipped on arm64, failures shown again, stopped by a failure and by Ctrl-C, nothing left running"

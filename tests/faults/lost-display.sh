#!/usr/bin/env bash
# The X server goes away under the running program (its Xvfb is killed): the
# program says so on standard error and ends with a non-zero exit code; it
# neither hangs, nor crashes, nor keeps trying: the server is killed while the
# program is stopped (SIGSTOP), and from its SIGCONT it takes fewer than 100
# passes of its loop to end (counted, not timed).
#   E2E_BUILD=build/native tests/faults/lost-display.sh
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

OpenWindow
printf 'down 100 100\nup 300 200\n' >"$Work/events"
DrawAndExpect "$Work/events"

kill -STOP "$ProgramPid"
StopDisplay
CountPassesFrom
kill -CONT "$ProgramPid"
WaitEndWithinPasses 100 "it kept going after losing its display"
[ "$ProgramRc" -ne 0 ] || Fail "the program ended with exit code 0 after losing its display"
# 128 and above is how the shell reports a death by signal: a crash or an abort.
[ "$ProgramRc" -lt 128 ] || Fail "the program died of signal $((ProgramRc - 128)) after losing its display"
grep -Eqi 'display|X server' "$Work/program.err" ||
  Fail "no message about the lost display on standard error; it said: $(ProgramStderr)"
[ "$(wc -l <"$Work/program.err")" -le 3 ] ||
  Fail "more than three lines on standard error after losing the display: $(ProgramStderr)"
Note "lost display: exit code $ProgramRc after at most $Passes passes, '$(head -n1 "$Work/program.err")'"

# shellcheck shell=bash disable=SC2034 # what it sets is for the scripts that source it
# Sourced by the x11 test scripts, with the probe as the script's first
# argument: the display helper (tests/support/display.sh, which reads E2E_BUILD
# and TEST_NAME), the probe run in the background with its output waited for
# and compared, and x11-observe (observe.cpp), a client from outside.
set -euo pipefail
Probe=$1
Here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TEST_NAME=${TEST_NAME:-x11.$(basename "$0" .sh)${2:+.$2}}
# shellcheck source=tests/support/display.sh
source "$Here/../support/display.sh"
Observe=$NativeBuild/tests/x11/x11-observe  # a client from outside: the host's own
ProbePid=

# StartProbe ARGS...: the probe in the background, its output in $Work/probe.out
# and probe.err; ProbePid is its process. A script may set ProbePrefix to a
# command that sets the scene and then runs the rest (exec "$@").
ProbePrefix=()
StartProbe() {
  StartInBackground probe "${ProbePrefix[@]}" "${Emulator[@]}" "$Probe" "$@"
  ProbePid=$BackgroundPid
}

# ExpectProbeExit CODE [SECONDS]: the probe ends within SECONDS (60), with that
# exit code.
ExpectProbeExit() {
  WaitForEnd probe "${2:-60}"
  [ "$ExitCode" = "$1" ] || Fail "the probe ended with $ExitCode, expected $1"
}

# WaitForLine LINE: until the probe has printed exactly that line.
WaitForLine() {
  WaitUntil 10 "the probe to print \"$1\"" grep -sqFx "$1" "$Work/probe.out"
}

# ExpectNoSegmentLeft: no System V segment the probe made outlives it.
ExpectNoSegmentLeft() {
  [ -n "$ProbePid" ] || Fail "the probe's process id is unknown"
  [ "$(SegmentsOf "$ProbePid")" -eq 0 ] || Fail "a shared memory segment of the probe is left behind"
}

# ExpectOutput FILE: the probe printed exactly FILE.
ExpectOutput() {
  diff -u "$1" "$Work/probe.out" >&2 || Fail "the probe's output differs from $(basename "$1")"
}

# ExpectErrors TEXT: the probe's standard error is exactly TEXT.
ExpectErrors() {
  [ "$(cat "$Work/probe.err")" = "$1" ] || Fail "standard error is not \"$1\""
}

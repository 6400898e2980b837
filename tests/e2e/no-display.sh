#!/usr/bin/env bash
# Without a display there is no window: the program reports the failed start-up
# on standard error and ends with exit code 1, without waiting for anyone.
#   E2E_BUILD=build/native tests/e2e/no-display.sh
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"

set +e
env -u DISPLAY timeout 15 "${Emulator[@]}" "$Program" >"$Work/program.out" 2>"$Work/program.err" </dev/null
ProgramRc=$?
set -e
[ "$ProgramRc" -ne 124 ] || Fail "the program did not end within 15 s without a display"
ExpectExitCode 1
grep -Fqx 'Startup failed.' "$Work/program.err" || Fail "no line 'Startup failed.' on standard error; it said: $(ProgramStderr)"
[ ! -s "$Work/program.out" ] || Fail "the program wrote to standard output: $(cat "$Work/program.out")"
Note "no display: 'Startup failed.' and exit code 1"

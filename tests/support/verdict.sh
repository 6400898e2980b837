# shellcheck shell=bash disable=SC2034 # failures is for the scripts that source it
# The test scripts' one way to fail and to pass, sourced by tests/support/
# display.sh (and so by every script on the harness) and by the scripts that
# stand alone. Every line names the test: TEST_NAME, which bezier_test sets,
# or the script's own name.
#   Fail MESSAGE...   "FAIL [TEST_NAME]: MESSAGE" on standard error; the script
#                     ends with 1 at once, or, after FailLater, goes on
#                     counting in failures, so that a table of cases reports
#                     every case that fails
#   FailLater         every later Fail counts instead of ending the script
#   Verdict           after FailLater, once every case has run: exit 1 with the
#                     count of failures when there were any
#   Pass MESSAGE...   "ok [TEST_NAME]: MESSAGE" on standard output

[ -z "${VerdictSourced:-}" ] || return 0  # once, whoever sources it again
VerdictSourced=1
TEST_NAME=${TEST_NAME:-$(basename "$0" .sh)}
failures=0
FailsLater=

Fail() {
  echo "FAIL [$TEST_NAME]: $*" >&2
  [ -n "$FailsLater" ] || exit 1
  failures=$((failures + 1))
}

FailLater() {
  FailsLater=1
}

Verdict() {
  if [ "$failures" -ne 0 ]; then
    echo "FAIL [$TEST_NAME]: $failures failures" >&2
    exit 1
  fi
}

Pass() {
  echo "ok [$TEST_NAME]: $*"
}

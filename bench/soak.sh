#!/usr/bin/env bash
# The soak test for minutes instead of seconds: tests/faults/soak.sh with the
# native program and then bezier.exe under Wine, each in an Xvfb of its own,
# and the figures of each (time, actions, events, resident memory and
# descriptors after the warm-up and at the end) in a line "soak: ...".
#   bench/soak.sh [MINUTES [SEED]]     default 10 minutes each, seed 1
# Needs build/native and build/windows-i686 (scripts/test.sh builds both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
seed=${2:-1}
for built in build/native/bezier build/native/bezier-replay build/windows-i686/bezier.exe; do
  [ -f "$root/$built" ] || { echo "soak: $built is not built; run: scripts/test.sh native windows-i686" >&2; exit 1; }
done
export E2E_NATIVE_BUILD=$root/build/native  # the reference for both
status=0
for preset in native windows-i686; do
  E2E_BUILD=$root/build/$preset TEST_NAME=soak.$preset \
    bash "$root/tests/faults/soak.sh" $((minutes * 60)) "$seed" | grep '^\[soak' || status=1
done
exit $status

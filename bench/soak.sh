#!/usr/bin/env bash
# The soak test for minutes instead of seconds: tests/faults/soak.sh with the
# native program and then bezier.exe under Wine, each in an Xvfb of its own,
# and the figures of each (time, actions, events, resident memory and
# descriptors after the warm-up and at the end) in a line "soak: ...".
#   bench/soak.sh [MINUTES [SEED]]     default 10 minutes each, seed 1
# Needs build/native and build/windows-i686 (scripts/test.sh builds both), or
# the folders BEZIER_NATIVE_DIR and BEZIER_WINDOWS_DIR name.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
seed=${2:-1}
native=${BEZIER_NATIVE_DIR:-$root/build/native}
windows=${BEZIER_WINDOWS_DIR:-$root/build/windows-i686}
for built in "$native/bezier" "$native/bezier-replay" "$windows/bezier.exe"; do
  [ -f "$built" ] || { echo "soak: $built is not built; run: scripts/test.sh native windows-i686" >&2; exit 1; }
done
export E2E_REPLAY=$native/bezier-replay
export E2E_CLOSE_WINDOW=$native/tests/e2e/e2e-close-window
export E2E_WINDOW_INFO=$windows/tests/e2e/e2e-window-info.exe
export E2E_WINE_RUN=$root/cmake/wine-run.sh
export E2E_ARTIFACTS=$root/build/soak-failure
status=0
for platform in native wine; do
  program=$native/bezier
  [ "$platform" = native ] || program=$windows/bezier.exe
  E2E_PLATFORM=$platform E2E_PROGRAM=$program E2E_NAME=soak.$platform \
    bash "$root/tests/faults/soak.sh" $((minutes * 60)) "$seed" | grep '^\[soak' || status=1
done
exit $status

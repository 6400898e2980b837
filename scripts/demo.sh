#!/usr/bin/env bash
# Draws a short demo for machines without a display: starts a virtual X server,
# runs build/native/bezier in it, draws a few curves with real mouse drags,
# saves a screenshot of the window's client area and ends the program with
# Escape.
#   scripts/demo.sh [OUT.png]    (default build/demo.png)
# The drags are those of tools/demo.events.
# Needs build/native/bezier and bezier-replay (cmake --workflow --preset native,
# or scripts/run.sh), Xvfb, xdotool and ImageMagick. Every wait is bounded, and
# the X server and the program are ended however the script ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/demo.png}
case $out in /*) ;; *) out=$PWD/$out ;; esac

export E2E_PLATFORM=native
export E2E_NAME=demo
export E2E_PROGRAM=${BEZIER:-$root/build/native/bezier}
export E2E_REPLAY=${BEZIER_REPLAY:-$root/build/native/bezier-replay}
export E2E_ARTIFACTS=${E2E_ARTIFACTS:-$root/build/demo-failure}
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "demo: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
for built in "$E2E_PROGRAM" "$E2E_REPLAY"; do
  [ -x "$built" ] || { echo "demo: $built is not built; run: cmake --workflow --preset native" >&2; exit 1; }
done
# The end-to-end tests' harness: Xvfb, the program, input, screenshots, cleanup.
# shellcheck source=tests/e2e/harness.sh
source "$root/tests/e2e/harness.sh"

# Press and release positions, in client coordinates.
grep -Ev '^[[:space:]]*(#|$)' "$root/tools/demo.events" >"$E2E_TMP/events"
# The hand moves from each press to its release in two steps, as a drag does.
awk '$1 == "down" { x = $2; y = $3 }
     $1 == "up" && x != "" { printf "move %d %d\n", (x + $2) / 2, (y + $3) / 2 }
     { print }' "$E2E_TMP/events" >"$E2E_TMP/input"

StartDisplay
StartProgram
FindWindow
Drive "$E2E_TMP/input"
# Waits until the program has drawn every drag: the screen then shows exactly
# what bezier-replay draws for the same presses and releases.
ExpectClientShows "$E2E_TMP/events" 60
mkdir -p "$(dirname "$out")"
convert -size "${ClientWidth}x${ClientHeight}" -depth 8 "rgb:$E2E_TMP/got.rgb" -strip -define png:exclude-chunk=date,time "$out"

PressKey Escape
WaitProgramExit 15
ExpectExitCode 0
echo "$out"

#!/usr/bin/env bash
# Draws a short demo for machines without a display: starts a virtual X server,
# runs build/native/bezier in it (with --windows, build/windows-i686/bezier.exe
# under Wine), draws a few curves with real mouse drags, saves a screenshot of
# the window's client area and ends the program with Escape.
#   scripts/demo.sh [--windows] [OUT.png]    (default build/demo.png)
# The drags are those of tools/demo.events.
# Needs build/native/bezier and bezier-replay (cmake --workflow --preset native,
# or scripts/run.sh), with --windows also build/windows-i686/bezier.exe and
# e2e-window-info.exe, Xvfb, xdotool and ImageMagick. Every wait is bounded, and
# the X server and the program are ended however the script ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
platform=native
if [ "${1:-}" = --windows ]; then
  platform=wine
  shift
fi
out=${1:-$root/build/demo.png}
case $out in /*) ;; *) out=$PWD/$out ;; esac

export E2E_PLATFORM=$platform
export E2E_NAME=demo
export E2E_REPLAY=${BEZIER_REPLAY:-$root/build/native/bezier-replay}
export E2E_ARTIFACTS=${E2E_ARTIFACTS:-$root/build/demo-failure}
tools=(Xvfb xdotool import convert)
built=("$E2E_REPLAY")
build_hint="cmake --workflow --preset native"
if [ "$platform" = wine ]; then
  export E2E_PROGRAM=${BEZIER:-$root/build/windows-i686/bezier.exe}
  export E2E_WINDOW_INFO=$root/build/windows-i686/tests/e2e/e2e-window-info.exe
  export E2E_WINE_RUN=$root/cmake/wine-run.sh
  tools+=(wine)
  built+=("$E2E_PROGRAM" "$E2E_WINDOW_INFO")
  build_hint="$build_hint; cmake --preset windows-i686 && cmake --build --preset windows-i686 --target bezier e2e-window-info"
else
  export E2E_PROGRAM=${BEZIER:-$root/build/native/bezier}
  built+=("$E2E_PROGRAM")
fi
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "demo: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
for file in "${built[@]}"; do
  [ -x "$file" ] || { echo "demo: $file is not built; run: $build_hint" >&2; exit 1; }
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

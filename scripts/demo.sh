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

export TEST_NAME=demo
tools=(Xvfb xdotool import convert)
built=("$root/build/native/bezier-replay")
build_hint="cmake --workflow --preset native"
if [ "$platform" = wine ]; then
  export E2E_BUILD=$root/build/windows-i686
  export E2E_NATIVE_BUILD=$root/build/native  # what scripts/run.sh builds
  tools+=(wine)
  built+=("$E2E_BUILD/bezier.exe" "$E2E_BUILD/tests/support/e2e-window-info.exe")
  build_hint="$build_hint; cmake --preset windows-i686 && cmake --build --preset windows-i686 --target bezier e2e-window-info"
else
  export E2E_BUILD=$root/build/native
  built+=("$E2E_BUILD/bezier")
fi
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "demo: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
for file in "${built[@]}"; do
  [ -x "$file" ] || { echo "demo: $file is not built; run: $build_hint" >&2; exit 1; }
done
# The end-to-end tests' harness: Xvfb, the program, input, screenshots, cleanup;
# it finds the programs from E2E_BUILD.
# shellcheck source=tests/support/harness.sh
source "$root/tests/support/harness.sh"

# The hand presses and releases at the demo's positions, in client
# coordinates, and moves from each press to its release in two steps, as a
# drag does.
awk '/^[[:space:]]*(#|$)/ { next }
     $1 == "down" { x = $2; y = $3 }
     $1 == "up" && x != "" { printf "move %d %d\n", (x + $2) / 2, (y + $3) / 2 }
     { print }' "$root/tools/demo.events" >"$Work/input"

OpenWindow
# Waits until the program has drawn every drag: the screen then shows exactly
# what bezier-replay draws for the presses and releases it received.
DrawAndExpect "$Work/input" 60
mkdir -p "$(dirname "$out")"
convert -size "${ClientWidth}x${ClientHeight}" -depth 8 "rgb:$Work/got.rgb" -strip -define png:exclude-chunk=date,time "$out"

EscapeEndsWithZero
echo "$out"

#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it.
#   scripts/run.sh            the Linux program on your display
#   scripts/run.sh --windows  the 32-bit Windows program under Wine on your display
# Without a display it says so and runs the same program (with --windows, the
# Windows one under Wine) in a virtual display instead, draws a short demo with
# real mouse events and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/run.sh [--windows]"
windows=0
for argument in "$@"; do
  case $argument in
    --windows) windows=1 ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "run: unknown argument '$argument'" >&2; echo "$usage" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh

# The native tools are needed either way: bezier-replay draws the reference the
# demo's screen is checked against.
cmake --preset native >/dev/null
cmake --build --preset native --target bezier bezier-replay
if [ "$windows" -eq 1 ]; then
  cmake --preset windows-i686 >/dev/null
  cmake --build --preset windows-i686 --target bezier
fi

# A display that does not answer within a few seconds counts as none.
if [ -n "${DISPLAY:-}" ] && timeout 10 xdpyinfo >/dev/null 2>&1; then
  echo "Drag twice with the left button to draw a curve; Escape or closing the window ends it."
  if [ "$windows" -eq 1 ]; then
    exec cmake/wine-run.sh build/windows-i686/bezier.exe
  fi
  exec build/native/bezier
fi

if [ "$windows" -eq 1 ]; then
  # The demo finds the Windows program's client area with a small Windows helper.
  cmake --build --preset windows-i686 --target e2e-window-info
fi
echo "There is no display here (DISPLAY is unset or unreachable)."
if [ "$windows" -eq 1 ]; then
  echo "Running the Windows program under Wine in a virtual display and drawing a demo with real mouse events instead."
  exec scripts/demo.sh --windows build/demo.png
fi
echo "Running the program in a virtual display and drawing a demo with real mouse events instead."
exec scripts/demo.sh build/demo.png

#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it.
#   scripts/run.sh            the Linux program on your display
#   scripts/run.sh --windows  the 32-bit Windows program under Wine on your display
# Without a display it says so, runs the program in a virtual display instead,
# draws a short demo with real mouse events and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

windows=0
[ "${1:-}" = "--windows" ] && windows=1

cmake --preset native >/dev/null
cmake --build --preset native --target bezier bezier-replay

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  if [ "$windows" -eq 1 ]; then
    cmake --preset windows-i686 >/dev/null
    cmake --build --preset windows-i686 --target bezier
    echo "Drag twice with the left button to draw a curve; Escape or closing the window ends it."
    exec cmake/wine-run.sh build/windows-i686/bezier.exe
  fi
  echo "Drag twice with the left button to draw a curve; Escape or closing the window ends it."
  exec build/native/bezier
fi

echo "There is no display here (DISPLAY is unset or unreachable)."
echo "Running the program in a virtual display and drawing a demo with real mouse events instead."
exec scripts/demo.sh build/demo.png

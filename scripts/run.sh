#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it.
#   scripts/run.sh            the Linux program on your display
#   scripts/run.sh --windows  the 32-bit Windows program under Wine on your display
#   scripts/run.sh --web      the page as an app (build/web/site/), served on
#                             127.0.0.1 at a port it prints
# Without a display it says so and runs the same program (with --windows, the
# Windows one under Wine) in a virtual display instead, draws a short demo with
# real mouse events and saves a screenshot; with --web it draws the demo on the
# page in headless Chromium, with real input, and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/run.sh [--windows | --web]"
windows=0
web=0
for argument in "$@"; do
  case $argument in
    --windows) windows=1 ;;
    --web) web=1 ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "run: unknown argument '$argument'" >&2; echo "$usage" >&2; exit 2 ;;
  esac
done

# The Windows program is 32-bit x86 code, which Wine runs on x86 only.
machine=${BEZIER_DEB_ARCH:-$(dpkg --print-architecture)}
if [ "$windows" -eq 1 ] && [ "$machine" != amd64 ]; then
  echo "run: --windows needs an x86 machine: Wine runs the 32-bit Windows program on x86 only, and this is $machine" >&2
  exit 1
fi

# Each way installs only its own packages, and builds without the tests, which
# need many more (scripts/test.sh builds them; its presets turn them on again).
if [ "$web" -eq 1 ]; then
  scripts/install-deps.sh web
elif [ "$windows" -eq 1 ]; then
  scripts/install-deps.sh windows
else
  scripts/install-deps.sh native
fi

if [ "$web" -eq 1 ]; then
  cmake --preset web -DBEZIER_TESTS=OFF >/dev/null
  cmake --build --preset web --target bezier-site
  # The app is a folder of static files; any static server will do. Port 0:
  # the system picks a free one, and the server's first line names it.
  server_log=$(mktemp)
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory build/web/site >"$server_log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; rm -f "$server_log"' EXIT
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on 127.0.0.1 port \([0-9]*\).*/\1/p' "$server_log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "run: the web server did not start: $(cat "$server_log")" >&2; exit 1; }
  url="http://127.0.0.1:$port/"
  echo "Serving the page as an app at $url (build/web/site/; it can be installed, and works offline once visited)"
  echo "The one-file page, which opens from disk: $PWD/build/web/bezier.html"
  if [ -n "${DISPLAY:-}" ] && timeout 10 xdpyinfo >/dev/null 2>&1; then
    echo "Open it in a browser. Drag twice with the left button to draw a curve; Escape ends it. Ctrl-C stops the server."
    wait "$server"
    exit 0
  fi
  echo "There is no display here (DISPLAY is unset or unreachable)."
  echo "Drawing the demo on the page in headless Chromium with real mouse events instead."
  node scripts/web-demo.mjs "$url" build/web-demo.png
  echo "Screenshot: $PWD/build/web-demo.png"
  exit 0
fi

# The native tools are needed either way: bezier-replay draws the reference the
# demo's screen is checked against.
cmake --preset native -DBEZIER_TESTS=OFF -DBEZIER_BENCH=OFF >/dev/null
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

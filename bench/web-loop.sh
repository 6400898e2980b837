#!/usr/bin/env bash
# The page's frame loop in headless Chromium: CPU at rest against a reference
# page that only pauses, passes per second, CPU per click, the page's size.
#   bench/web-loop.sh [SECONDS]   (default 30 s of rest for each page)
# Builds the web preset's page and reference page first.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset web >/dev/null
cmake --build --preset web --target bezier web-reference >/dev/null
node bench/web-loop.mjs build/web/bezier.html build/web/web-reference.html "$seconds"

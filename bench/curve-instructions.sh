#!/usr/bin/env bash
# Instructions per curve and per line row, counted by callgrind: unlike a
# timing, the count is the same on a loaded machine as on an idle one. Runs an
# already built bezier-bench (it builds nothing) with a fixed workload of N calls
# of DrawCurve, N of the one-sample-at-a-time curve, N one-pixel FillSpan calls
# and 40 lines of 1024 rows each, and prints the instructions of one call of
# each, inlined helpers and the record of what was written included, per pass
# of four samples (400 passes per curve) and per row of a line.
#
#   bench/curve-instructions.sh [path/to/bezier-bench] [calls]
#   defaults: build/native/bezier-bench, 100 calls
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$here/build/native/bezier-bench}
calls=${2:-100}
passes=400

[ -x "$bench" ] || { echo "curve-instructions: no $bench; build the bezier-bench target first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "curve-instructions: valgrind is not installed" >&2; exit 1; }

# Both curves must draw the same pixels, or the comparison means nothing.
"$bench" --check-only

out=$(mktemp "${TMPDIR:-/tmp}/curve-callgrind.XXXXXX")
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --compress-strings=no --compress-pos=no \
  "$bench" --curve-calls="$calls" >/dev/null 2>&1

# In the uncompressed output each function's costs follow "fn=NAME", and each
# call site in it is "cfn=NAME", "calls=COUNT LINE", then "LINE INCLUSIVE-COST"
# (instructions of the callee and everything it calls). FillSpan is counted
# where main calls it, not where a line does.
awk -v passes="$passes" -v lines=40 -v rows=1024 '
  /^fn=/ { caller = substr($0, 4); next }
  /^cfn=/ { name = substr($0, 5); next }
  /^calls=/ { split(substr($0, 7), c, " "); count = c[1]; want = 1; next }
  want { want = 0
         if (name == "DrawCurve()" || name == "DrawCurveScalar()" || name == "DrawLine(int, int, int, int)" ||
             (name == "FillSpan(int, int, int)" && caller == "main")) {
           n[name] += count; ir[name] += $2 } }
  END {
    if (!n["DrawCurve()"] || !n["DrawCurveScalar()"]) { print "curve-instructions: no calls found" > "/dev/stderr"; exit 1 }
    for (k = 0; k < 2; ++k) {
      f = k ? "DrawCurveScalar()" : "DrawCurve()"
      label = k ? "scalar curve" : "DrawCurve (SSE)"
      per = ir[f] / n[f]
      printf "%-16s %8.0f instructions per call  %6.1f per pass of four samples  (%d calls)\n", label, per, per / passes, n[f]
      v[k] = per
    }
    printf "scalar / SSE     %8.2f x the instructions\n", v[1] / v[0]
    f = "FillSpan(int, int, int)"
    if (n[f]) printf "FillSpan         %8.1f instructions per call of one pixel  (%d calls)\n", ir[f] / n[f], n[f]
    f = "DrawLine(int, int, int, int)"
    if (n[f] != lines) { print "curve-instructions: " n[f] + 0 " DrawLine calls found, not " lines > "/dev/stderr"; exit 1 }
    printf "DrawLine         %8.1f instructions per row  (%d lines of %d rows)\n", ir[f] / (lines * rows), lines, rows
  }' "$out"

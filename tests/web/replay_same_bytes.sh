#!/usr/bin/env bash
# The WebAssembly bezier-replay under Node must write exactly the native tool's
# bytes for every event file given: the core compiled for WebAssembly (SSE as
# WebAssembly SIMD) draws the native pixels. It refuses, as the native tool
# does, to write over its events file.
#   replay_same_bytes.sh NODE WEB_TOOL NATIVE_TOOL WORK_FOLDER EVENTS...
set -u
node=$1 web_tool=$2 native_tool=$3 work=$4
shift 4

if [ ! -x "$native_tool" ]; then
  echo "replay_same_bytes: no native tool at $native_tool: the web build makes it in its folder native/" \
       "unless BEZIER_NATIVE_BUILD_DIR points at another native build" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
failures=0
for events in "$@"; do
  name=$(basename "$events" .events)
  timeout 60 "$native_tool" -o "$work/$name.native.ppm" "$events" || {
    echo "FAIL: $name: native exit $?" >&2; failures=$((failures + 1)); continue; }
  timeout 60 "$node" "$web_tool" -o "$work/$name.web.ppm" "$events" || {
    echo "FAIL: $name: WebAssembly exit $?" >&2; failures=$((failures + 1)); continue; }
  timeout 60 "$node" "$web_tool" "$events" >"$work/$name.web-stdout.ppm" || {
    echo "FAIL: $name: WebAssembly to standard output, exit $?" >&2; failures=$((failures + 1)); continue; }
  for made in web web-stdout; do
    if cmp "$work/$name.native.ppm" "$work/$name.$made.ppm"; then
      echo "$name: $made: the native $(wc -c <"$work/$name.native.ppm") bytes"
    else
      echo "FAIL: $name: $made: the images differ" >&2
      failures=$((failures + 1))
    fi
  done
done
# Its standard streams are the runtime's own devices, so the tool asks Node what
# they are: an events file given as standard input is still never written
# over, and an image to a pipe is still written.
cp "$1" "$work/events.ppm"
for input in name stdin; do
  if [ $input = name ]; then
    timeout 60 "$node" "$web_tool" -o "$work/events.ppm" "$work/events.ppm" 2>"$work/refusal.txt"
  else
    timeout 60 "$node" "$web_tool" -o "$work/events.ppm" - <"$work/events.ppm" 2>"$work/refusal.txt"
  fi
  status=$?
  if [ $status -ne 2 ] || ! cmp -s "$1" "$work/events.ppm" ||
     ! grep -q "is the events file itself" "$work/refusal.txt"; then
    echo "FAIL: the events file as the output, by $input: exit $status, $(cat "$work/refusal.txt")" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "replay_same_bytes: $failures failures" >&2
  exit 1
fi
echo "replay_same_bytes: the WebAssembly and the native tool agree on $# event files"

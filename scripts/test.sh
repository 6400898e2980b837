#!/usr/bin/env bash
# Installs what is missing, then runs the CMake workflow of every preset (each
# configures, builds and tests one configuration; CMakePresets.json says what
# each is), in the order the presets are listed there. The Windows and web
# builds make the native tools their tests compare against themselves.
# Usage: scripts/test.sh [PRESET...]   (default: every workflow preset)
# Ends with "all: N passed, N failed" and exit code 0 only when nothing failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

scripts/install-deps.sh all || exit 1

presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
  # The listing names each preset in quotes, one a line, after a heading.
  mapfile -t presets < <(cmake --workflow --list-presets | sed -n 's/^ *"\([^"]*\)".*/\1/p')
  [ ${#presets[@]} -gt 0 ] || { echo "test: cmake lists no workflow presets" >&2; exit 1; }
fi

# Every test that ran counts as passed or failed; a configuration that did not
# build, or whose tests did not run, or that failed after all its tests passed,
# counts as one failed more, so the closing line never hides a broken one.
passed=0 failed=0 broken=()
for preset in "${presets[@]}"; do
  echo "==== $preset"
  log=$(mktemp)
  cmake --workflow --preset "$preset" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  # ctest's closing line: "100% tests passed, 0 tests failed out of 42"
  if line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1); then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
      failed=$((failed + 1))
      broken+=("$preset (exit code $status after its tests passed)")
    elif [ "$bad" -gt 0 ]; then
      broken+=("$preset ($bad of $total tests failed)")
    fi
  else
    failed=$((failed + 1))
    broken+=("$preset (did not build, or its tests did not run; exit code $status)")
  fi
  rm -f "$log"
done

echo
for configuration in "${broken[@]}"; do echo "failed configuration: $configuration"; done
echo "all: $passed passed, $failed failed"
[ ${#broken[@]} -eq 0 ]

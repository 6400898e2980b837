#!/usr/bin/env bash
# Installs what is missing, then builds and tests every configuration:
#   native        the Linux program, tools, unit and end-to-end tests (benchmarks built, not run)
#   windows-i686  the 32-bit Windows program and tools, their tests under Wine,
#                 and byte-identity of the two builds' images
#   asan          the Linux program, tools and unit tests with ASan + UBSan
#   fuzz          a bounded libFuzzer run of each fuzz target
# The Windows build makes the native tools its tests compare against itself.
# Usage: scripts/test.sh [PRESET...]   (default: all four, in that order)
# Ends with "all: N passed, N failed" and exit code 0 only when nothing failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

scripts/install-deps.sh || exit 1

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native windows-i686 asan fuzz)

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

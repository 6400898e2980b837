#!/usr/bin/env bash
# One bounded, repeatable fuzzing run: a fixed number of executions with a fixed
# seed, from a fresh copy of the committed seeds, so that new inputs the fuzzer
# keeps go into the build folder and never into the source tree.
# usage: bounded-run.sh FUZZER SEED_DIR WORK_DIR RUNS
set -eu
fuzzer=$1 seeds=$2 work=$3 runs=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$seeds"/* "$work/corpus/"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The run normally ends by itself after RUNS executions; timeout only bounds a hang.
timeout 540 "$fuzzer" -runs="$runs" -seed=1 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"

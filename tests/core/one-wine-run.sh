#!/usr/bin/env bash
# Under Wine every start of a program costs about a second, so the Windows
# build runs all of core-tests.exe's cases in one start (the test
# core.all-cases.wine) and keeps what each case printed, and how it ended, in a
# file of its own; each case's test then reads its file. Each case keeps its
# own test, as natively.
#   one-wine-run.sh run RESULTS PROGRAM
#       every case, in one run under Wine; RESULTS/CASE.out and CASE.result
#       (passed, failed or skipped) for each case that ran
#   one-wine-run.sh case RESULTS PROGRAM ARGS...
#       as the tests' runner (the target's CROSSCOMPILING_EMULATOR, which
#       GoogleTest's discovery calls): the listing (--gtest_list_tests) under
#       Wine, and for --gtest_filter=CASE what that case printed, ending as it did
set -euo pipefail
mode=$1 results=$2 program=$3
shift 3
wine_run=$(cd "$(dirname "$0")/../../cmake" && pwd)/wine-run.sh

case $mode in
  run)
    rm -rf "$results"
    mkdir -p "$results"
    rc=0
    timeout 500 "$wine_run" "$program" --gtest_color=no </dev/null | tr -d '\r' >"$results/all.out" ||
      rc=$?
    # Each case's lines, from its RUN line to the line that ends it.
    awk -v dir="$results" '
      function end_case(result) { print result > (dir "/" name ".result"); close(dir "/" name ".result")
                                  close(out); name = "" }
      /^\[ RUN      \] / { name = $4; out = dir "/" name ".out"; print > out; next }
      name == "" { next }
      { print > out }
      $0 ~ /^\[       OK \] / && $4 == name { end_case("passed"); next }
      $0 ~ /^\[  FAILED  \] / && $4 == name { end_case("failed"); next }
      $0 ~ /^\[  SKIPPED \] / && $4 == name { end_case("skipped"); next }' "$results/all.out"
    cases=$(find "$results" -name '*.result' | wc -l)
    # GoogleTest closes a whole run with this line; without it the run broke off.
    if ! grep -Eq '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran' "$results/all.out"; then
      tail -n 40 "$results/all.out"
      echo "one-wine-run: the run broke off after $cases cases (exit code $rc)" >&2
      exit 1
    fi
    echo "one-wine-run: $cases cases ran in one start of $(basename "$program"):" \
      "$(grep -lx passed "$results"/*.result | wc -l) passed," \
      "$(grep -lx failed "$results"/*.result | wc -l) failed," \
      "$(grep -lx skipped "$results"/*.result | wc -l) skipped"
    ;;
  case)
    filter=
    for argument in "$@"; do
      case $argument in
        --gtest_list_tests) exec "$wine_run" "$program" "$@" ;;
        --gtest_filter=*) filter=${argument#--gtest_filter=} ;;
      esac
    done
    [ -n "$filter" ] || { echo "one-wine-run: no --gtest_filter=CASE among: $*" >&2; exit 2; }
    if [ ! -f "$results/$filter.result" ]; then
      echo "one-wine-run: no result for $filter in $results: the run of every case" \
        "(core.all-cases.wine) did not reach it" >&2
      exit 1
    fi
    cat "$results/$filter.out"
    case $(cat "$results/$filter.result") in
      passed | skipped) exit 0 ;;  # a skip's "[  SKIPPED ]" line is in its output
      *) exit 1 ;;
    esac
    ;;
  *) echo "usage: one-wine-run.sh run|case RESULTS PROGRAM [ARGS...]" >&2; exit 2 ;;
esac

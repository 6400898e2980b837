#!/usr/bin/env bash
# Two .deb packages of the same build have the same bytes, although the
# second is made after the programs were rebuilt (here: given a newer time,
# as a rebuild of the same sources gives them): every time in the package,
# its parts' and its files', is the date of the changelog's newest entry.
# SOURCE_DATE_EPOCH is left out of the environment, as a plain build has it.
#   deb-reproducible.sh CPACK CONFIG SCRATCH CHANGELOG PROGRAM...
set -uo pipefail
cpack=$1 config=$2 scratch=$3 changelog=$4
shift 4
unset SOURCE_DATE_EPOCH
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
FailLater

trailer=$(grep -m 1 '^ -- ' "$changelog")
epoch=$(date -u -d "${trailer##*  }" +%s) || { Fail "no date in the changelog's trailer: $trailer"; exit 1; }
expected=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')

rm -rf "$scratch"
for build in first second; do
  if [ "$build" = second ]; then
    sleep 1.1  # a second later, so that any time taken from the clock differs
    touch "$@"
  fi
  timeout 240 "$cpack" -G DEB --config "$config" -B "$scratch/$build" >"$scratch-$build.log" 2>&1 ||
    { cat "$scratch-$build.log"; Fail "cpack did not make the $build package"; exit 1; }
done
first=("$scratch"/first/*.deb)
second=("$scratch"/second/*.deb)
[ -f "${first[0]}" ] && [ -f "${second[0]}" ] || { Fail "no .deb in $scratch/first or $scratch/second"; exit 1; }

cmp "${first[0]}" "${second[0]}" || Fail "the two packages of the same build differ"
# The package's parts (debian-binary, control, data) and every file in it.
times=$(ar tv "${first[0]}" | awk '{ print $4, $5, $6, $7 }' | sort -u)
want=$(LC_ALL=C date -u -d "@$epoch" '+%b %e %H:%M %Y' | tr -s ' ')
[ "$(tr -s ' ' <<<"$times")" = "$want" ] || Fail "the package's parts are dated $(paste -sd, - <<<"$times"), not $want"
files=$(dpkg-deb --fsys-tarfile "${first[0]}" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' | sort -u)
[ "$files" = "$expected" ] || Fail "the files are dated $(paste -sd, - <<<"$files"), not $expected (the changelog's date)"

Verdict
Pass "$(basename "${first[0]}"): the same bytes twice, every time $expected"

#!/usr/bin/env bash
# The surface lies on whole pages of every size its processor's kernels use, so
# the layer's shared segment can be laid over it (otherwise the layer falls
# back to XPutImage): in the program and in the probe its address is a multiple
# of the largest such page, LARGEST_PAGE (64 KiB on aarch64, whose kernels use
# pages of 4, 16 or 64 KiB; 4 KiB on x86-64), its size a whole number of them,
# and every loaded segment is aligned to at least that, so the kernel places
# the program at a multiple of it too. Read from the files: no kernel here has
# the larger pages.
#   pages.sh PROBE READELF LARGEST_PAGE
set -euo pipefail
Probe=$1 readelf=$2 largest=$3
# shellcheck source=tests/support/build.sh
. "$(dirname "$0")/../support/build.sh"
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
Note() { echo "[$TEST_NAME] $*"; }
for file in "$Program" "$Probe"; do
  name=$(basename "$file")
  read -r address size <<<"$("$readelf" -sW "$file" | awk '$8 == "Surface" && $4 == "OBJECT" { print $2, $3 }')"
  [ -n "$address" ] || Fail "$name has no Surface in its symbol table"
  [ $((0x$address % largest)) -eq 0 ] || Fail "$name's Surface is at 0x$address, not on a $largest-byte page"
  [ $((size % largest)) -eq 0 ] || Fail "$name's Surface is $size bytes, not whole $largest-byte pages"
  while read -r align; do
    [ $((align)) -ge "$largest" ] || Fail "$name has a loaded segment aligned to $align, less than $largest"
  done < <("$readelf" -lW "$file" | awk '$1 == "LOAD" { print $NF }')
  Note "$name: Surface at 0x$address, $size bytes, on $largest-byte pages"
done

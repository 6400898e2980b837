#!/usr/bin/env bash
# Makes one package of this build with CPack, as `--target package` does, into a
# folder of the tests' own, and checks that exactly one package file came out.
#   make-package.sh CPACK CONFIG GENERATOR FOLDER SUFFIX [CPACK OPTION...]
# The other package tests take it from FOLDER. The OPTIONs go to cpack, e.g.
# -D CPACK_PACKAGE_VERSION=... for a package of another version.
set -euo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
cpack=$1 config=$2 generator=$3 folder=$4 suffix=$5
shift 5

rm -rf "$folder"
mkdir -p "$folder"
timeout 240 "$cpack" -G "$generator" --config "$config" -B "$folder" "$@"
made=("$folder"/*"$suffix")
[ -f "${made[0]}" ] || Fail "cpack -G $generator made no *$suffix in $folder"
[ ${#made[@]} -eq 1 ] || Fail "cpack -G $generator made ${#made[@]} packages: ${made[*]}"
echo "made $(basename "${made[0]}"), $(stat -c %s "${made[0]}") bytes"

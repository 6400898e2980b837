#!/usr/bin/env bash
# What the Windows zip holds: exactly the entries of zip-contents.txt; README.txt
# with CR LF at the end of every line; both programs 32-bit Windows executables
# of the right subsystem that kept ASLR, their relocations and DEP through
# stripping (tests/hardening/check-pe.sh; no canary check, the symbols that
# shows it are stripped).
#   zip-contents.sh PACKAGE_FOLDER EXPECTED_ENTRIES VERSION OBJDUMP SCRATCH
set -uo pipefail
folder=$1 expected=$2 version=$3 objdump=$4 scratch=$5
# shellcheck source=tests/package/find-package.sh
. "$(dirname "$0")/find-package.sh"
FindPackage "$folder" .zip
zip=$Package
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

if ! diff -u <(grep -v '^#' "$expected" | sed "s/VERSION/$version/" | sort) \
             <(timeout 60 unzip -Z1 "$zip" | sort); then
  fail "the zip's entries differ from $(basename "$expected") (- expected, + in the zip)"
fi

UnpackPackage "$scratch" || fail "unzip failed"
top=$scratch/bezier-$version-win32

readme=$top/README.txt
[ -s "$readme" ] || fail "README.txt is empty or missing"
lines=$(tr -cd '\n' <"$readme" | wc -c)
crlf=$(grep -c $'\r$' "$readme")
if [ "$lines" -eq 0 ] || [ "$lines" -ne "$crlf" ]; then
  fail "README.txt: $crlf of its $lines lines end in CR LF"
fi
[ "$(tail -c 2 "$readme" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "README.txt does not end in CR LF"
grep -q 'bezier\.exe' "$readme" || fail "README.txt does not say how to start bezier.exe"

# CheckProgram NAME SUBSYSTEM KIND: SUBSYSTEM as check-pe.sh names it, KIND as file does.
CheckProgram() {
  local described
  described=$(file -b "$top/$1")
  grep -q "^PE32 executable ($3) Intel 80386" <<<"$described" || fail "$1: $described"
  bash "$(dirname "$0")/../hardening/check-pe.sh" "$objdump" "$top/$1" "$2" no-canary || failed=1
}
CheckProgram bezier.exe gui GUI
CheckProgram bezier-replay.exe console console

[ $failed -eq 0 ] && echo "$(basename "$zip"): $(unzip -Z1 "$zip" | wc -l) entries as listed, README.txt in CR LF, both programs PE32 with ASLR, relocations and DEP"
exit $failed

#!/usr/bin/env bash
# What the Windows zip holds: exactly the entries of zip-contents.txt; README.txt
# and LICENSE.txt with CR LF at the end of every line, LICENSE.txt the project's
# LICENSE; both programs 32-bit Windows executables
# of the right subsystem that kept ASLR, their relocations and DEP through
# stripping (tests/hardening/check-pe.sh; no canary check, the symbols that
# shows it are stripped).
#   zip-contents.sh PACKAGE_FOLDER EXPECTED_ENTRIES VERSION OBJDUMP SCRATCH LICENSE
set -uo pipefail
folder=$1 expected=$2 version=$3 objdump=$4 scratch=$5 licence=$6
# shellcheck source=tests/package/find-package.sh
. "$(dirname "$0")/find-package.sh"
FindPackage "$folder" .zip
zip=$Package
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
FailLater

if ! diff -u <(grep -v '^#' "$expected" | sed "s/VERSION/$version/" | sort) \
             <(timeout 60 unzip -Z1 "$zip" | sort); then
  Fail "the zip's entries differ from $(basename "$expected") (- expected, + in the zip)"
fi

UnpackPackage "$scratch" || Fail "unzip failed"
top=$scratch/bezier-$version-win32

# ExpectCrLf FILE: FILE is not empty and every line of it ends in CR LF, the
# last one too (Notepad before Windows 10 shows bare LF text as one line).
ExpectCrLf() {
  local text=$1 lines crlf
  [ -s "$text" ] || { Fail "$(basename "$text") is empty or missing"; return; }
  lines=$(tr -cd '\n' <"$text" | wc -c)
  crlf=$(grep -c $'\r$' "$text")
  if [ "$lines" -eq 0 ] || [ "$lines" -ne "$crlf" ]; then
    Fail "$(basename "$text"): $crlf of its $lines lines end in CR LF"
  fi
  [ "$(tail -c 2 "$text" | od -An -c | tr -d ' ')" = '\r\n' ] || Fail "$(basename "$text") does not end in CR LF"
}
readme=$top/README.txt
ExpectCrLf "$readme"
ExpectCrLf "$top/LICENSE.txt"
tr -d '\r' <"$top/LICENSE.txt" | cmp -s - "$licence" || Fail "LICENSE.txt is not the project's LICENSE"
grep -q 'bezier\.exe' "$readme" || Fail "README.txt does not say how to start bezier.exe"

# CheckProgram NAME SUBSYSTEM KIND: SUBSYSTEM as check-pe.sh names it, KIND as file does.
CheckProgram() {
  local described
  described=$(file -b "$top/$1")
  grep -q "^PE32 executable ($3) Intel 80386" <<<"$described" || Fail "$1: $described"
  bash "$(dirname "$0")/../hardening/check-pe.sh" "$objdump" "$top/$1" "$2" no-canary || Fail "$1 fails its hardening checks"
}
CheckProgram bezier.exe gui GUI
CheckProgram bezier-replay.exe console console

Verdict
Pass "$(basename "$zip"): $(unzip -Z1 "$zip" | wc -l) entries as listed, README.txt and LICENSE.txt in CR LF, the licence as in LICENSE, both programs PE32 with ASLR, relocations and DEP"

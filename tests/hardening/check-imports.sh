#!/usr/bin/env bash
# Reads the import table of one built Windows executable and fails unless the
# DLLs it names are exactly the ones given, in any order and any letter case:
# a library the program does not call (the stack protector's runtime brings in
# ADVAPI32 to seed its guard, say) is loaded before main on every start.
# usage: check-imports.sh OBJDUMP BINARY DLL...
set -uo pipefail
objdump=$1 binary=$2
shift 2
name=$(basename "$binary")
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
[ -f "$binary" ] || Fail "$binary does not exist"
headers=$("$objdump" -p "$binary") || Fail "$name: objdump cannot read it"
got=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]' | sort -u)
want=$(printf '%s\n' "$@" | tr '[:lower:]' '[:upper:]' | sort -u)
if [ "$got" != "$want" ]; then
  Fail "$name imports $(echo $got), expected exactly $(echo $want)"
fi
Pass "$name imports exactly $(echo $got)"

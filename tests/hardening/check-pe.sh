#!/usr/bin/env bash
# Reads one built Windows executable and fails, naming the property and the
# binary, for every piece of the hardening of cmake/Hardening.cmake it lacks.
# usage: check-pe.sh OBJDUMP BINARY gui|console canary|no-canary
#   canary: the binary has functions that need a stack canary, so the stack
#   protector's runtime (libssp, linked statically) must be in it.
set -u
objdump=$1 binary=$2 subsystem=$3 canary=$4
name=$(basename "$binary")
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"

[ -f "$binary" ] || Fail "$binary does not exist"
headers=$("$objdump" -p "$binary") || Fail "$name: objdump cannot read it"
FailLater
flags=$(awk '/^DllCharacteristics/ { on = 1; next } on && /^\t\t/ { print $1; next } { on = 0 }' <<<"$headers")

grep -qx 'DYNAMIC_BASE' <<<"$flags" && Pass "$name: ASLR (DYNAMIC_BASE)" || Fail "$name: no DYNAMIC_BASE, so no ASLR (--dynamicbase)"
# Windows can only move an image that keeps its base relocations.
if grep -qE 'Base Relocation Directory \[\.reloc\]' <<<"$headers" &&
   ! grep -qE '^Entry 5 0+ 0+ Base Relocation' <<<"$headers"; then
  Pass "$name: base relocations"
else
  Fail "$name: no base relocations, so Windows cannot move the image despite DYNAMIC_BASE"
fi
grep -qx 'NX_COMPAT' <<<"$flags" && Pass "$name: DEP (NX_COMPAT)" || Fail "$name: no NX_COMPAT, so no DEP (--nxcompat)"

case $subsystem in
  gui) want='Windows GUI' ;;
  console) want='Windows CUI' ;;
esac
grep -qE "^Subsystem.*\($want\)" <<<"$headers" && Pass "$name: subsystem $want" ||
  Fail "$name: subsystem is not $want: $(grep '^Subsystem' <<<"$headers")"

if [ "$canary" = canary ]; then
  # The executable is static, so the symbol table shows libssp's canary check
  # only if compiled code calls it.
  if "$objdump" -t "$binary" | grep -qE ' ___stack_chk_fail$'; then
    Pass "$name: stack protector"
  else
    Fail "$name: no __stack_chk_fail, so no function has a stack canary (-fstack-protector-strong)"
  fi
fi

Verdict

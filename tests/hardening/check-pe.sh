#!/usr/bin/env bash
# Reads one built Windows executable and fails, naming the property and the
# binary, for every piece of the hardening of cmake/Hardening.cmake it lacks.
# usage: check-pe.sh OBJDUMP BINARY gui|console canary|no-canary
#   canary: the binary has functions that need a stack canary, so the stack
#   protector's runtime (libssp, linked statically) must be in it.
set -u
objdump=$1 binary=$2 subsystem=$3 canary=$4
name=$(basename "$binary")
failed=0
Fail() { echo "FAIL: $name: $1"; failed=1; }
Pass() { echo "ok:   $name: $1"; }

[ -f "$binary" ] || { echo "FAIL: $binary does not exist"; exit 1; }
headers=$("$objdump" -p "$binary") || { echo "FAIL: $name: objdump cannot read it"; exit 1; }
flags=$(awk '/^DllCharacteristics/ { on = 1; next } on && /^\t\t/ { print $1; next } { on = 0 }' <<<"$headers")

grep -qx 'DYNAMIC_BASE' <<<"$flags" && Pass "ASLR (DYNAMIC_BASE)" || Fail "no DYNAMIC_BASE, so no ASLR (--dynamicbase)"
# Windows can only move an image that keeps its base relocations.
if grep -qE 'Base Relocation Directory \[\.reloc\]' <<<"$headers" &&
   ! grep -qE '^Entry 5 0+ 0+ Base Relocation' <<<"$headers"; then
  Pass "base relocations"
else
  Fail "no base relocations, so Windows cannot move the image despite DYNAMIC_BASE"
fi
grep -qx 'NX_COMPAT' <<<"$flags" && Pass "DEP (NX_COMPAT)" || Fail "no NX_COMPAT, so no DEP (--nxcompat)"

case $subsystem in
  gui) want='Windows GUI' ;;
  console) want='Windows CUI' ;;
esac
grep -qE "^Subsystem.*\($want\)" <<<"$headers" && Pass "subsystem $want" ||
  Fail "subsystem is not $want: $(grep '^Subsystem' <<<"$headers")"

if [ "$canary" = canary ]; then
  # The executable is static, so the symbol table shows libssp's canary check
  # only if compiled code calls it.
  if "$objdump" -t "$binary" | grep -qE ' ___stack_chk_fail$'; then
    Pass "stack protector"
  else
    Fail "no __stack_chk_fail, so no function has a stack canary (-fstack-protector-strong)"
  fi
fi

exit $failed

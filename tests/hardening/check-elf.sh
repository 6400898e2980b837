#!/usr/bin/env bash
# Reads one built Linux executable and fails, naming the property and the binary,
# for every piece of the hardening of cmake/Hardening.cmake that it lacks.
# usage: check-elf.sh READELF LIBC BINARY [OBJDUMP]
# OBJDUMP, which reads the binary's machine code, is needed for an aarch64 one.
set -u
readelf=$1 libc=$2 binary=$3 objdump=${4:-objdump}
name=$(basename "$binary")
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"

[ -f "$binary" ] || Fail "$binary does not exist"
header=$("$readelf" -h -W "$binary") || Fail "$name: readelf cannot read it"
FailLater
segments=$("$readelf" -l -W "$binary")
dynamic=$("$readelf" -d -W "$binary")
# The names the executable takes from shared libraries (undefined dynamic symbols).
imports=$("$readelf" --dyn-syms -W "$binary" | awk '$7 == "UND" && $8 != "" { sub(/@.*/, "", $8); print $8 }' | sort -u)

# PIE: a position-independent executable is of type DYN and says PIE in FLAGS_1
# (a plain shared library is DYN too).
if grep -q 'Type: *DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic"; then
  Pass "$name: PIE"
else
  Fail "$name: not a position-independent executable (PIE)"
fi

grep -q 'GNU_RELRO' <<<"$segments" && Pass "$name: RELRO" || Fail "$name: no GNU_RELRO segment (-z relro)"

if grep -qE '\(BIND_NOW\)|\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic"; then
  Pass "$name: BIND_NOW"
else
  Fail "$name: no BIND_NOW, so RELRO is partial (-z now)"
fi

stack=$(grep 'GNU_STACK' <<<"$segments")
if [ -z "$stack" ]; then
  Fail "$name: no GNU_STACK segment, so the stack is executable (-z noexecstack)"
elif awk '{ exit ($7 ~ /E/) ? 0 : 1 }' <<<"$stack"; then
  Fail "$name: GNU_STACK is executable (-z noexecstack)"
else
  Pass "$name: non-executable stack"
fi

# 64-bit ARM's branch protection (-mbranch-protection=standard): functions that
# save their return address sign it (paciasp) and check it before returning
# (autiasp), and functions that may be reached indirectly begin with a landing
# pad (bti c). The executable's own BTI property note, which asks the kernel to
# enforce the pads, is there only when every object linked has one, and
# Debian 12's C start files (Scrt1.o, crti.o, crtbeginS.o) have none: so the
# code is read, not the note.
if grep -q 'Machine: *AArch64' <<<"$header"; then
  code=$("$objdump" -d --no-show-raw-insn "$binary") || { Fail "$name: $objdump cannot read it"; Verdict; }
  signs=$(grep -cw paciasp <<<"$code")
  checks=$(grep -cw autiasp <<<"$code")
  pads=$(grep -cE $'\tbti\tc$' <<<"$code")
  if [ "$signs" -gt 0 ] && [ "$checks" -gt 0 ]; then
    Pass "$name: return addresses signed: $signs paciasp, $checks autiasp"
  else
    Fail "$name: return addresses not signed: $signs paciasp, $checks autiasp (-mbranch-protection=standard)"
  fi
  [ "$pads" -gt 0 ] && Pass "$name: branch target landing pads: $pads bti c" ||
    Fail "$name: no bti c landing pad (-mbranch-protection=standard)"
fi

grep -qx '__stack_chk_fail' <<<"$imports" && Pass "$name: stack protector" ||
  Fail "$name: no __stack_chk_fail, so no function has a stack canary (-fstack-protector-strong)"

# Fortification: the printf family is always replaced by its __*_chk form, so one
# plain import means the file it came from was not fortified. For the others
# (memcpy, snprintf, read...) only calls with a known buffer size are replaced,
# so a plain import proves nothing, but a binary that uses them and has not one
# __*_chk import was built without _FORTIFY_SOURCE.
fortifiable=$("$readelf" --dyn-syms -W "$libc" | awk '{ print $8 }' | sed -n 's/^__\(.*\)_chk@.*/\1/p' | sort -u)
checked=$(grep -E '^__.*_chk$' <<<"$imports")
always=$(grep -xE 'printf|fprintf|vprintf|vfprintf|dprintf|vdprintf' <<<"$imports")
plain=$(comm -12 <(echo "$fortifiable") <(echo "$imports"))
if [ -n "$always" ]; then
  Fail "$name: unfortified $(echo $always) (-D_FORTIFY_SOURCE with optimisation)"
elif [ -n "$plain" ] && [ -z "$checked" ]; then
  Fail "$name: uses $(echo $plain) but has no fortified __*_chk call (-D_FORTIFY_SOURCE with optimisation)"
elif [ -n "$checked" ]; then
  Pass "$name: fortified: $(echo $checked)"
else
  Pass "$name: fortify: no fortifiable call used"
fi

Verdict

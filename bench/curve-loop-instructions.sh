#!/usr/bin/env bash
# Instructions in one pass of DrawCurve's loop (four samples), counted the same
# way for every processor from the disassembly of a built program: the loop is
# the backward conditional branch of DrawCurve and everything from its target
# to it, each executed once a pass. callgrind, which counts executed
# instructions natively (bench/curve-instructions.sh), does not run aarch64
# programs here; this count reads the same code without running it.
#
#   bench/curve-loop-instructions.sh [--list] PROGRAM...
#   e.g. bench/curve-loop-instructions.sh build/native/bezier-replay build/linux-aarch64/bezier-replay
# --list prints each loop's instructions too. Any program that links the core
# will do (bezier, bezier-replay), as a build leaves it: the installed,
# stripped ones have no symbols to find DrawCurve() by.
set -euo pipefail
list=
if [ "${1:-}" = --list ]; then list=1; shift; fi
[ $# -gt 0 ] || { echo "usage: bench/curve-loop-instructions.sh [--list] PROGRAM..." >&2; exit 2; }

# ObjdumpFor PROGRAM: the objdump that reads PROGRAM's machine code.
ObjdumpFor() {
  case $(file -b "$1") in
    *aarch64*) echo aarch64-linux-gnu-objdump ;;
    *x86-64*) echo objdump ;;
    *) echo "curve-loop-instructions: $1 is neither x86-64 nor aarch64" >&2; return 1 ;;
  esac
}

for program in "$@"; do
  [ -f "$program" ] || { echo "curve-loop-instructions: no $program" >&2; exit 1; }
  # DrawCurve() is found by its symbol, which a packaged program has not.
  if file -b "$program" | grep -q ', stripped'; then
    echo "curve-loop-instructions: $program is stripped, so DrawCurve() cannot be found in it;" \
      "give a program of a build instead, e.g. build/native/bezier-replay or build/linux-aarch64/bezier-replay" >&2
    exit 1
  fi
  dump=$("$(ObjdumpFor "$program")" -d --no-show-raw-insn -C "$program" |
    awk '/^[0-9a-f]+ <DrawCurve\(\)>:$/ { on = 1; next } on && /^$/ { on = 0 } on')  # reads to the end: objdump is not cut off
  [ -n "$dump" ] || { echo "curve-loop-instructions: no DrawCurve() in $program" >&2; exit 1; }
  # The loop: the last conditional branch to an earlier address of the
  # function (x86 j<cc> other than jmp; aarch64 b.<cc>, cbz/cbnz, tbz/tbnz).
  loop=$(awk '
    function hex(s,   i, v) { v = 0; for (i = 1; i <= length(s); ++i) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }
    { sub(/^ +/, ""); split($0, f, /[:\t ]+/); addr = hex(f[1]); lines[++n] = $0; at[n] = addr; op[n] = f[2]; target[n] = hex(f[3]) }
    END {
      for (i = n; i > 0; --i)
        if (op[i] ~ /^(j([a-oq-z][a-z]*|p[a-z]*)|b\.[a-z]+|cbn?z|tbn?z)$/ && op[i] != "jmp" && target[i] < at[i] && target[i] >= at[1]) { last = i; break }
      if (!last) exit 1
      for (i = 1; i <= last; ++i) if (at[i] >= target[last]) print lines[i]
    }' <<<"$dump") || { echo "curve-loop-instructions: no loop found in DrawCurve() of $program" >&2; exit 1; }
  count=$(wc -l <<<"$loop")
  printf '%-8s %4d instructions per pass of four samples  (%s)\n' \
    "$(file -b "$program" | grep -o 'aarch64\|x86-64' | head -n 1)" "$count" "$program"
  [ -z "$list" ] || sed 's/^/    /' <<<"$loop"
done

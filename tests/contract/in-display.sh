#!/usr/bin/env bash
# Runs the contract's table in an X server of its own: the X11 layer's
# program natively (or under the emulator E2E_EMULATOR names), or the Windows
# build's under Wine in a prefix of its own.
#   E2E_BUILD=build/<preset> tests/contract/in-display.sh native|wine PROGRAM
set -euo pipefail
how=$1 program=$2
# shellcheck source=tests/support/display.sh
source "$(dirname "$0")/../support/display.sh"
StartDisplay
command=("${Emulator[@]}" "$program")  # the aarch64 build's under qemu-aarch64
if [ "$how" = wine ]; then
  PrepareWinePrefix
  command=("$WineRun" "$program")
fi
code=0
timeout 120 "${command[@]}" >"$Work/contract.out" 2>"$Work/contract.err" || code=$?
cat "$Work/contract.out"
[ "$code" = 0 ] || Fail "the contract's table ended with $code: $(grep FAILED "$Work/contract.out" || cat "$Work/contract.err")"

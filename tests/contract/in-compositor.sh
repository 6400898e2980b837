#!/usr/bin/env bash
# Runs the contract's table against the Wayland layer in a compositor of its
# own, sway headless at scale 1 (tests/wayland/lib.sh), where each window is
# put at the output's corner.
#   E2E_BUILD=build/<preset> tests/contract/in-compositor.sh PROGRAM
set -euo pipefail
program=$1
TEST_NAME=${TEST_NAME:-contract-wayland}
# shellcheck source=tests/wayland/lib.sh
source "$(dirname "$0")/../wayland/lib.sh"
StartCompositor 1
code=0
timeout 120 "${Emulator[@]}" "$program" >"$Work/contract.out" 2>"$Work/contract.err" || code=$?
cat "$Work/contract.out"
[ "$code" = 0 ] || Fail "the contract's table ended with $code: $(grep FAILED "$Work/contract.out" || cat "$Work/contract.err")"

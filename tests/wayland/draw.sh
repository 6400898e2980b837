#!/usr/bin/env bash
# The program drawn by hand on Wayland at a scale: its client area is 1280 x
# 1024 device pixels, byte for byte what bezier-replay draws for the presses
# and releases the window receives, the client area's corners among them
# (each press lands on the device pixel under the pointer's corner), and a
# drag that ends off the window drops its release.
#   E2E_BUILD=build/native tests/wayland/draw.sh SCALE
# shellcheck source=tests/wayland/lib.sh
source "$(dirname "$0")/lib.sh"
scale=${1:?usage: draw.sh SCALE}

StartCompositor "$scale"
StartProgram
FindWindow
: >"$Work/nothing"
ExpectClientShows "$Work/nothing" 30
DrawAndExpect "$(dirname "$0")/../e2e/draw.events"
EscapeEndsWithZero
Note "client area matches the replay at scale $scale; Escape ended the program with 0"

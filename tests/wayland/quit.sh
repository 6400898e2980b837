#!/usr/bin/env bash
# The ways out on Wayland: Escape, and the compositor's close request
# (xdg_toplevel.close, what its close button or binding sends), which makes
# the same message as X11's WM_DELETE_WINDOW. Each ends the program with exit
# code 0, nothing on standard error, and takes the window away.
#   E2E_BUILD=build/native tests/wayland/quit.sh escape|close SCALE
# shellcheck source=tests/wayland/lib.sh
source "$(dirname "$0")/lib.sh"
way=${1:?usage: quit.sh escape|close SCALE}

StartCompositor "${2:-1}"
StartProgram
FindWindow
# Something drawn first, so the loop is known to run and to handle input.
printf 'down 640 512\nup 700 560\n' >"$Work/events"
DrawAndExpect "$Work/events"
case $way in
  escape) PressKey Escape ;;
  close) CloseWindow ;;
  *) Fail "unknown way out: $way" ;;
esac
WaitProgramExit 15
ExpectExitCode 0
[ ! -s "$Work/program.err" ] || Fail "the program wrote to standard error: $(ProgramStderr)"
[ -z "$(WindowRect bezier)" ] || Fail "the window is still there after the program ended"
Note "$way ended the program with 0"

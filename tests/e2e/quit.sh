#!/usr/bin/env bash
# The two ways out: Escape, and the close request a window manager sends
# (WM_DELETE_WINDOW; under Wine it becomes the close command, as from the close
# button), and under Wine also Alt+F4, which Windows' default processing turns
# into the same close command. Each ends the program with exit code 0 and takes
# the window away. Natively also the window destroyed by another client
# (xdotool windowclose), with clicks still queued for it: the program ends with
# 0 within a second or two, as its procedure does on WM_DESTROY.
#   E2E_BUILD=build/native|build/windows-i686 tests/e2e/quit.sh escape|close|alt-f4|destroy
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
way=${1:?usage: quit.sh escape|close|alt-f4|destroy}

OpenWindow
# Something drawn first, so the loop is known to run and to handle input.
printf 'down 640 512\nup 700 560\n' >"$Work/events"
DrawAndExpect "$Work/events"

case $way in
  escape) PressKey Escape ;;
  close) CloseWindow ;;
  alt-f4) PressKey alt+F4 ;;
  destroy)
    # A few hundred clicks waiting for the window as it goes: the program would
    # take a pass for each, drawing to a window that is no longer there.
    awk 'BEGIN { for (i = 0; i < 300; i++) printf "down %d %d\nup %d %d\n", 100 + i, 700, 100 + i, 700 }' \
      >"$Work/clicks"
    DriveBurst "$Work/clicks"
    timeout 10 xdotool windowclose "$WindowId" || Fail "xdotool could not destroy the window"
    ;;
  *) Fail "unknown way out: $way" ;;
esac
# A destroyed window cannot be asked again: the end must come by itself, and at
# once (a bound of at least one whole second, at most two).
if [ "$way" = destroy ]; then WaitProgramExit 2; else WaitProgramExit 15; fi
ExpectExitCode 0
if [ "$Platform" != wine ]; then  # our X11 layer, natively or emulated
  [ ! -s "$Work/program.err" ] || Fail "the program wrote to standard error: $(ProgramStderr)"
fi
left=$(WindowsNamed "$WindowTitle")
[ -z "$left" ] || Fail "the window is still there after the program ended: $left"
Note "$way ended the program with 0"

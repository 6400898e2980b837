#!/usr/bin/env bash
# The two ways out: Escape, and the close request a window manager sends
# (WM_DELETE_WINDOW; under Wine it becomes the close command, as from the close
# button), and under Wine also Alt+F4, which Windows' default processing turns
# into the same close command. Each ends the program with exit code 0 and takes
# the window away.
#   E2E_BUILD=build/native|build/windows-i686 tests/e2e/quit.sh escape|close|alt-f4
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"
way=${1:?usage: quit.sh escape|close|alt-f4}

OpenWindow
# Something drawn first, so the loop is known to run and to handle input.
printf 'down 640 512\nup 700 560\n' >"$WORK/events"
DrawAndExpect "$WORK/events"

case $way in
  escape) PressKey Escape ;;
  close) CloseWindow ;;
  alt-f4) PressKey alt+F4 ;;
  *) Fail "unknown way out: $way" ;;
esac
WaitProgramExit 15
ExpectExitCode 0
if [ "$Platform" = native ]; then
  [ ! -s "$WORK/program.err" ] || Fail "the program wrote to standard error: $(ProgramStderr)"
fi
left=$(WindowsNamed "$WindowTitle")
[ -z "$left" ] || Fail "the window is still there after the program ended: $left"
Note "$way ended the program with 0"

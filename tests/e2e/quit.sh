#!/usr/bin/env bash
# The two ways out: Escape, and the close request a window manager sends
# (WM_DELETE_WINDOW; under Wine it becomes the close command, as from the close
# button), and under Wine also Alt+F4, which Windows' default processing turns
# into the same close command. Each ends the program with exit code 0 and takes
# the window away. Natively also the window destroyed by another client
# (xdotool windowclose) behind hundreds of queued clicks: the program ends
# with 0, as its procedure does on WM_DESTROY, and drops the clicks instead of
# taking a pass of its loop for each.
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
    # Hundreds of clicks, and the window destroyed right behind them, all
    # queued while the program is stopped (SIGSTOP), so that none is handled
    # before the destroy however fast or slow the machine. Every pass of the
    # loop pauses, and each pause is a voluntary context switch of the
    # program's thread, so the switches from its SIGCONT to its end bound the
    # passes it took: fewer than the clicks queued, or it handled them.
    clicks=300
    awk -v n="$clicks" 'BEGIN { for (i = 0; i < n; i++) {
      x = 100 + i % 1000; y = 600 + 2 * int(i / 1000); printf "down %d %d\nup %d %d\n", x, y, x, y } }' \
      >"$Work/clicks"
    ReadActions "$Work/clicks"
    words=()
    for i in "${!Actions[@]}"; do
      ActionWords "$i"
      words+=("${Words[@]}")
    done
    kill -STOP "$ProgramPid"
    timeout 120 xdotool "${words[@]}" windowclose "$WindowId" ||
      Fail "xdotool could not queue the clicks and destroy the window"
    CountPassesFrom
    kill -CONT "$ProgramPid"
    WaitEndWithinPasses "$clicks" "after its window was destroyed it handled the $clicks clicks queued"
    Note "the program took at most $Passes passes after the destroy, with $clicks clicks queued"
    ;;
  *) Fail "unknown way out: $way" ;;
esac
[ "$way" = destroy ] || WaitProgramExit 15
ExpectExitCode 0
if [ "$Platform" != wine ]; then  # our X11 layer, natively or emulated
  [ ! -s "$Work/program.err" ] || Fail "the program wrote to standard error: $(ProgramStderr)"
fi
left=$(WindowsNamed "$WindowTitle")
[ -z "$left" ] || Fail "the window is still there after the program ended: $left"
Note "$way ended the program with 0"

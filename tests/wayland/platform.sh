#!/usr/bin/env bash
# How the program picks its platform, in sway with Xwayland beside it:
#   wayland      WAYLAND_DISPLAY answers: the window is a Wayland one (xdg-shell),
#                though DISPLAY names an X server too
#   x11          BEZIER_PLATFORM=x11: the window is an X11 one, through Xwayland
#   fallback     no compositor answers: X11, through the X server DISPLAY names
#   forced       BEZIER_PLATFORM=wayland and no compositor: "Startup failed."
#                on standard error (no X server either), exit code 1
#   E2E_BUILD=build/native tests/wayland/platform.sh wayland|x11|fallback|forced
# shellcheck source=tests/wayland/lib.sh
source "$(dirname "$0")/lib.sh"
case=${1:?usage: platform.sh wayland|x11|fallback|forced}

# The display number of sway's Xwayland, as sway gives it to what it starts
# (nothing, until its Xwayland is set up).
XwaylandDisplayTold() {
  rm -f "$XDG_RUNTIME_DIR/display"
  timeout 10 swaymsg exec "echo \$DISPLAY >$XDG_RUNTIME_DIR/display" >/dev/null
  for _ in $(seq 20); do
    grep -qx ':[0-9][0-9]*' "$XDG_RUNTIME_DIR/display" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
XwaylandDisplay() {
  WaitUntil 30 "sway to tell its Xwayland display" XwaylandDisplayTold
  cat "$XDG_RUNTIME_DIR/display"
}

# Shell: how the compositor holds the program's window, xdg_shell or xwayland.
WindowShell() {
  timeout 10 swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "bezier" or (node.get("window_properties") or {}).get("class") == sys.argv[1]:
        print(node.get("shell"))
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$WindowClass"
}

ShellShown() {
  ExpectRunning
  Shell=$(WindowShell)
  [ -n "$Shell" ]
}

# ExpectShell WANT: the program's window appears, held as WANT; Escape ends it.
ExpectShell() {
  StartProgram
  WaitUntil 60 "the program's window" ShellShown
  Expect "the window's shell" "$Shell" "$1"
  Hand move 640 512
  PressKey Escape
  WaitProgramExit 15
  ExpectExitCode 0
}

# Xwayland answers once it has started, which sway does on the first X
# client; only the compositor's user may connect.
XwaylandAnswers() {
  timeout 10 "${CompositorAs[@]}" xdpyinfo >/dev/null 2>&1
}

StartCompositor 1
DISPLAY=$(XwaylandDisplay)
export DISPLAY
[ "$case" = forced ] || WaitUntil 30 "Xwayland on $DISPLAY to answer" XwaylandAnswers
case $case in
  wayland) ExpectShell xdg_shell ;;
  x11) BEZIER_PLATFORM=x11 ExpectShell xwayland ;;
  fallback) WAYLAND_DISPLAY=no-such-compositor ExpectShell xwayland ;;
  forced)
    unset DISPLAY
    WAYLAND_DISPLAY=no-such-compositor BEZIER_PLATFORM=wayland StartProgram
    WaitProgramExit 15
    ExpectExitCode 1
    Expect "standard error" "$(ProgramStderr)" "Startup failed."
    ;;
  *) Fail "unknown case: $case" ;;
esac
Note "$case: as expected"

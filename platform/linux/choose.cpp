// The Linux program's pick of its system, once, at start-up: Wayland where a
// compositor answers, X11 otherwise, as toolkits choose. BEZIER_PLATFORM=x11
// or wayland forces one, as DISPLAY names a server: a setting of the platform
// layer, which the program itself never reads.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shared/system.h"

extern const System X11System;      // platform/x11/system.cpp
extern const System WaylandSystem;  // platform/wayland/system.cpp
bool WaylandAnswers();              // platform/wayland/system.cpp: connects, and keeps it
bool X11Answers();                  // platform/x11/system.cpp: the same for an X server

// Wayland has no box of its own to show: where an X server answers too
// (Xwayland), the error box is X11's, which also writes the line on
// standard error; otherwise the line alone.
static void ShowErrorBoxOnWayland(const char* caption, const char* text) {
  if (X11Answers())
    X11System.ShowErrorBox(caption, text);
  else
    WaylandSystem.ShowErrorBox(caption, text);
}

static System WaylandWithBox() {
  System system = WaylandSystem;
  system.ShowErrorBox = ShowErrorBoxOnWayland;
  return system;
}
static const System WaylandWithX11Box = WaylandWithBox();

const System& PickSystem() {
  const char* forced = getenv("BEZIER_PLATFORM");
  if (forced && strcmp(forced, "x11") == 0) return X11System;
  if (forced && strcmp(forced, "wayland") == 0) return WaylandWithX11Box;
  if (forced && *forced)
    fprintf(stderr,
            "bezier: BEZIER_PLATFORM is x11 or wayland, not '%s'; choosing by the display\n",
            forced);
  return WaylandAnswers() ? WaylandWithX11Box : X11System;
}

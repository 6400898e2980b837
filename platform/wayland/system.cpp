// The Wayland system's hooks as one table; its error box, pause and end.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/wayland/layer.h"

// Wayland has no server fonts to draw a box's text with: the text goes to
// standard error, one line, as it stands (the program's chooser shows X11's
// box through Xwayland where that answers).
static void ShowErrorBox(const char*, const char* text) {
  fprintf(stderr, "%s\n", text);
  fflush(stderr);
}

static void Pause(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The compositor destroys what the connection made.
static void BeforeExit() { CloseWaylandDisplay(); }

extern const System WaylandSystem;
const System WaylandSystem = {
    WaylandOpenWindow,
    WaylandShowWindow,
    WaylandCloseWindow,
    WaylandPreparePresentation,
    WaylandPresentArea,
    WaylandTranslateNextEvent,
    WaylandWaitForInput,
    ShowErrorBox,
    Pause,
    BeforeExit,
};

bool WaylandAnswers() { return OpenWaylandDisplay() != nullptr; }

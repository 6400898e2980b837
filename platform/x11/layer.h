// What the files of the X11 layer offer one another: the display connection,
// the one window, and the search of the X queue for what the presentation
// answers. Each file keeps its own state static; this header only names the
// few routines through which the others reach it.
#pragma once

#include <X11/Xlib.h>

#include "platform/shared/layer.h"

// display.cpp: the one connection to the X server.
Display* OpenDisplay();     // opens it once; null when there is no display
Display* CurrentDisplay();  // null until opened, and after closing
void CloseDisplay();
bool DisplayShowsSurfacePixels();  // TrueColor, depth 24, 32-bit pixels 0xRRGGBB
Atom ProtocolsAtom();              // WM_PROTOCOLS
Atom DeleteWindowAtom();           // WM_DELETE_WINDOW
void BeginErrorTrap();             // X errors are recorded instead of ending the process
int EndErrorTrap();                // round trip, restore; the first error code seen, or 0

// window.cpp: the one window of the registered class.
Window LiveXWindow();  // 0 when there is none (not created, or destroyed)
GC WindowGC();
bool InsideClientArea(int x, int y);
// Another client destroyed the window (DestroyNotify): the handle is dead from
// here on, and the procedure gets WM_DESTROY, once.
void ForgetDestroyedWindow();

// The hooks of the X11 system (platform/shared/system.h), gathered in
// system.cpp: window.cpp opens, shows and closes the window; present.cpp
// prepares and presents; messages.cpp translates and waits; messagebox.cpp
// shows the error box; process.cpp pauses and lets go before the exit.
HWND OpenSystemWindow(const char* title, int x, int y, int width, int height);
void ShowSystemWindow();
void CloseSystemWindow();
bool PreparePresentation();
void PresentArea(const SurfaceArea& area);
bool TranslateNextEvent(MSG* message);
bool WaitForInput();
void ShowErrorBox(const char* caption, const char* text);
void Pause(DWORD milliseconds);
void BeforeExit();

// messages.cpp: every Expose already queued for the window becomes a request
// to redraw (AskToRedraw), wherever it stands; a DestroyNotify found on the
// way goes back to the queue's head. The presentation calls it first.
void TakeQueuedRedrawRequests();

// What a system under the shared layer provides: one table of hooks, through
// which platform/shared/ reaches the window, the screen, the input, the user
// and the process of its system. The Win32 names stay in shared/ and call
// through the table, so that each system is one instance of it and a program
// could link more than one and pick at start-up. A new layer starts here: it
// fills in one System, each hook doing the duty written beside it, and names
// it in its PickSystem (or a chooser does, where a build has two systems).
#pragma once

#include "platform/win32.h"

struct SurfaceArea;  // render/surface.h

struct System {
  // Makes the system's window for the one the program creates, client area
  // width x height, its outer corner asked for at (x, y); its handle, or null.
  HWND (*OpenSystemWindow)(const char* title, int x, int y, int width, int height);
  // Puts the window on the screen, once it is made.
  void (*ShowSystemWindow)();
  // Takes the live window off the system, just before its handle is dead.
  void (*CloseSystemWindow)();
  // Readies the system for this presentation (the first time, what it needs
  // for any) and takes its requests to redraw; false when nothing can be shown.
  bool (*PreparePresentation)();
  // Shows that area of the Surface in the window; has finished reading it on return.
  void (*PresentArea)(const SurfaceArea& area);
  // Takes waiting input, never waiting, until one piece becomes a message for
  // the live window; false when none is left.
  bool (*TranslateNextEvent)(MSG* message);
  // Waits until more input may have come; false when none ever can.
  bool (*WaitForInput)();
  // Tells the user the text, titled caption, and returns once it is seen or cannot be.
  void (*ShowErrorBox)(const char* caption, const char* text);
  // Pauses about that many milliseconds.
  void (*Pause)(DWORD milliseconds);
  // Lets go of the system (its window, its connection) just before the process exits.
  void (*BeforeExit)();
};

// The build's pick: defined once, by the system it links (or by the code that
// chooses between two). Asked once, at the first call that needs a system.
const System& PickSystem();

// The system picked (platform/shared/system.cpp).
const System& ActiveSystem();

// Start-up, frame loop and shutdown of the one window that shows Surface.
#pragma once

#include "platform/win32.h"

// The window's class and title, as the desktop and the tests see them.
constexpr char ClassName[] = "Bezier";
constexpr char WindowTitle[] = "Bezier curves  sse2";

// The frame is computed for one style word and the window created with another;
// both carry the caption and neither a sizing frame or a menu, so the frame is
// the same and the client area is exactly the surface.
constexpr DWORD FrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // no maximise, no resize

// The records the start-up fills and the frame loop uses; static for the life
// of the process. The message record is shared so that the entry point can read
// the quit message's code; the others so that the shell's tests and x11-probe
// can check them (the probe also puts its own procedure in the class).
extern WNDCLASSA WindowClass;
extern HWND MainWindow;
extern HDC WindowDC;
extern MSG MessageRecord;

// The exit code of a start-up that failed; every other path ends with the code
// the quit message carries.
constexpr UINT StartupFailedExitCode = 1;

// Registers the class, creates and shows the window and takes its device
// context. On failure it has shown the "Startup failed." box, the user has
// dismissed it, and it answers false.
bool Startup();

// The program's one presentation: the whole Surface, unscaled, at the client
// area's corner, through dc; StretchDIBits's answer.
int PresentSurface(HDC dc);

// Presents Surface, pauses, and handles at most one message, pass after pass,
// until the quit message is retrieved; it is left in MessageRecord.
void RunFrameLoop();

// Releases the device context, destroys the window if it still exists and ends
// the process with exitCode.
[[noreturn]] void Shutdown(UINT exitCode);

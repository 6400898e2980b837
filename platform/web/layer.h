// What the files of the web layer offer one another, besides the code every
// layer shares (platform/shared/layer.h). Their JavaScript halves are written
// inline with EM_JS and keep their state on the page's Module object.
#pragma once

#include "platform/shared/layer.h"

// The hooks of the web system (platform/shared/system.h), gathered in
// system.cpp: window.cpp opens, shows and closes the canvas; present.cpp
// prepares and presents; messages.cpp translates and waits; messagebox.cpp
// shows the error line; process.cpp pauses and ends the page's run.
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

// messages.cpp: starts listening to the canvas and the page's keys.
void StartInput();

// present.cpp: no presentation comes any more; should the browser give the
// canvas back blank, it is painted from the surface as it is now.
void KeepPictureAfterEnd();

// Written in JavaScript (EM_JS), so with C linkage.
extern "C" {
// messages.cpp: stops listening; what is queued is dropped.
void StopInput();

// messagebox.cpp: adds a line of text to the page, below the canvas.
void ShowPageLine(const char* text);
}

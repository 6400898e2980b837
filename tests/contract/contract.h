// What each implementation of the Win32 subset gives the contract's table
// (contract.cpp): its name, whatever it needs before the first row, and a way
// to have its system deliver a left-button press or release, as a real mouse
// would, to the window. One driver file per implementation.
#pragma once

#include "platform/win32.h"

const char* ImplementationName();  // "win32", "fake", "x11", "wayland", "web" or "shared"
void PrepareImplementation();
// What else a hand holds while it presses or releases the left button: the
// right and middle buttons and Control, held before the press and let go of
// after the release.
struct Held {
  bool right, middle, control;
};
void DeliverButton(HWND window, bool down, int x, int y, Held held = {});

// Whether the system still has the window, shown or hidden (Win32 hides it
// before WM_DESTROY); the fake and the scripted system have no other: always.
bool SystemHasWindow(HWND window);

// The key-state flags (MK_*) Win32 puts in a left button message's wParam.
WPARAM KeyStateFlags(bool down, Held held);

// contract.cpp: registers the class, runs every row and prints one line each;
// 0 when every row held or departed as the table says, else 1.
int RunContract();

// What each implementation of the Win32 subset gives the contract's table
// (contract.cpp): its name, whatever it needs before the first row, and a way
// to have its system deliver a left-button press or release, as a real mouse
// would, to the window. One driver file per implementation.
#pragma once

#include "platform/win32.h"

const char* ImplementationName();  // "win32", "fake", "x11", "wayland", "web" or "shared"
void PrepareImplementation();
void DeliverButton(HWND window, bool down, int x, int y);

// contract.cpp: registers the class, runs every row and prints one line each;
// 0 when every row held or departed as the table says, else 1.
int RunContract();

// The window procedure of the "Bezier" class: hands left-button presses and
// releases to the editor, ends the program on Escape or when the window is
// destroyed, and leaves everything else to the platform's default processing.
#pragma once

#include "platform/win32.h"

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What every platform layer of ours does the same way, written once: the one
// window class (window_class.cpp), the one window's handle and its device
// context (handles.cpp), the message queue of one pending message and the quit
// message (queue.cpp), and the check of the one presentation call the program
// makes (surface_call.cpp). Each layer provides the routines at the end,
// through which this code reaches its system.
#pragma once

#include "platform/win32.h"

// window_class.cpp: RegisterClassA, LoadIconA, LoadCursorA, and these.
bool IsRegisteredClass(LPCSTR name);  // the class the program registered
char* RegisteredClassName();
bool ClassUsesArrow();  // the class names IDC_ARROW as its cursor
// Calls the class's procedure, as Win32 does from inside creation and destruction.
LRESULT CallClassProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same for a sent message, as Win32 does; 0 if the window is gone.
LRESULT SendToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// handles.cpp: the program has one window and takes its device context once.
void StartLiveWindow(HWND handle);  // created: the handle is live, no DC is taken
void EndLiveWindow();               // destroyed: the handle and its DC are dead
bool IsLiveWindow(HWND hWnd);
HWND LiveWindowHandle();  // null when there is no window
bool IsLiveDC(HDC hdc);

// surface_call.cpp: whether StretchDIBits was asked, on the live window's
// device context, for the whole Surface, 1:1, with the program's own header.
bool IsWholeSurfaceCall(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                        int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                        const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);

// Each layer: takes its system's waiting input, without waiting, until one
// piece becomes a message for the live window; false when none is left.
bool TranslateNextEvent(MSG* message);
// Each layer: waits until more input may have come; false when none ever can.
bool WaitForInput();

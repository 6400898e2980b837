// What every platform layer of ours does the same way, written once: the one
// window class (window_class.cpp), the handles of the module, the one window
// and its device context (handles.cpp), the window's rules (window.cpp), the
// message queue of one pending message and the quit message (queue.cpp), and
// StretchDIBits with the presentation policy (presentation.cpp), and
// MessageBoxA, Sleep and ExitProcess (process.cpp). This code reaches its
// system through the table of platform/shared/system.h.
#pragma once

#include "platform/shared/system.h"
#include "platform/win32.h"

struct SurfaceArea;  // render/surface.h

// window_class.cpp: RegisterClassA, LoadIconA, LoadCursorA, and these.
bool IsRegisteredClass(LPCSTR name);  // the class the program registered
char* RegisteredClassName();
bool ClassUsesArrow();  // the class names IDC_ARROW as its cursor
// Calls the class's procedure, as Win32 does from inside creation and destruction.
LRESULT CallClassProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same for a sent message, as Win32 does; 0 if the window is gone.
LRESULT SendToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Each a file's state back to what it is at load, for the fake, which runs the
// program many times in one test process; the program itself never calls them.
void ForgetClass();          // window_class.cpp: no class registered
void ForgetMessages();       // queue.cpp: nothing pending, no quit posted
int WaitingMessages();       // queue.cpp: the pending one and the quit message, not yet taken
void ForgetPresentations();  // presentation.cpp: none made, none asked for

// handles.cpp: GetModuleHandleA, GetDC, ReleaseDC; the program has one window
// and takes its device context once.
void StartLiveWindow(HWND handle);  // created: the handle is live, no DC is taken
void EndLiveWindow();               // destroyed: the handle and its DC are dead
bool IsLiveWindow(HWND hWnd);
HWND LiveWindowHandle();  // null when there is no window
bool IsLiveDC(HDC hdc);
HDC DCHandle();  // the handle GetDC hands out, taken or not

// window.cpp: AdjustWindowRect, CreateWindowExA, ShowWindow, DestroyWindow,
// DefWindowProcA.

// presentation.cpp: StretchDIBits, and this. The system asks to have an area
// of the client area drawn again (it was covered, or its pixels were lost);
// the next presentation sends it, whatever was written.
void AskToRedraw(int x, int y, int width, int height);

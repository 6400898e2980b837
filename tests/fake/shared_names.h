// Read ahead of the fake's own build of platform/shared/ (-include): each Win32
// name the shared layer defines becomes Shared<name>, so the fake can define
// the Win32 name itself as a recording wrapper that forwards to it
// (fake_platform.cpp). Calls from inside the shared layer, DefWindowProcA's
// DestroyWindow among them, go straight to the shared one, unrecorded, as
// calls inside Win32 are. One line a call.
#pragma once

#define GetModuleHandleA SharedGetModuleHandleA
#define LoadIconA SharedLoadIconA
#define LoadCursorA SharedLoadCursorA
#define AdjustWindowRect SharedAdjustWindowRect
#define RegisterClassA SharedRegisterClassA
#define CreateWindowExA SharedCreateWindowExA
#define GetDC SharedGetDC
#define ShowWindow SharedShowWindow
#define MessageBoxA SharedMessageBoxA
#define StretchDIBits SharedStretchDIBits
#define Sleep SharedSleep
#define PeekMessageA SharedPeekMessageA
#define GetMessageA SharedGetMessageA
#define TranslateMessage SharedTranslateMessage
#define DispatchMessageA SharedDispatchMessageA
#define DefWindowProcA SharedDefWindowProcA
#define PostQuitMessage SharedPostQuitMessage
#define ReleaseDC SharedReleaseDC
#define DestroyWindow SharedDestroyWindow
#define ExitProcess SharedExitProcess

// Read ahead of shell/window.cpp (-include) in the probe's build of it: the
// shell's calls that create, show, dispatch to and destroy the window go to the
// probe's Recorded* functions instead (probe.cpp), which pass each call on and
// print what the layer answers. So the X11 tests check the answers to the very
// calls the shell makes, in the shell's order, where the shell looks at few.
#pragma once

#define CreateWindowExA RecordedCreateWindowExA
#define GetDC RecordedGetDC
#define ShowWindow RecordedShowWindow
#define MessageBoxA RecordedMessageBoxA
#define DispatchMessageA RecordedDispatchMessageA
#define ReleaseDC RecordedReleaseDC
#define DestroyWindow RecordedDestroyWindow
#define ExitProcess RecordedExitProcess

// Start-up, the frame loop and shutdown. The loop presents the whole Surface on
// every pass and handles at most one message in between, so every drawing a
// message makes is shown by the very next pass.
//
// x11-probe (tests/x11) compiles this file a second time, with
// tests/x11/recorded_calls.h read ahead so that its calls to the platform print
// the layer's answers: what is defined here is the probe's too.
#include "shell/window.h"

#include <cstddef>

#include "render/surface.h"
#include "shell/wndproc.h"

// SurfaceHeader is declared by the drawing code, which includes no platform
// header; the presentation hands it to the platform as its bitmap header.
static_assert(sizeof(SurfaceHeaderRecord) == sizeof(BITMAPINFOHEADER), "header size");
// Laid out by hand, one row a line.
// clang-format off
static_assert(offsetof(SurfaceHeaderRecord, biSize) == offsetof(BITMAPINFOHEADER, biSize), "biSize");
static_assert(offsetof(SurfaceHeaderRecord, biWidth) == offsetof(BITMAPINFOHEADER, biWidth), "biWidth");
static_assert(offsetof(SurfaceHeaderRecord, biHeight) == offsetof(BITMAPINFOHEADER, biHeight), "biHeight");
static_assert(offsetof(SurfaceHeaderRecord, biPlanes) == offsetof(BITMAPINFOHEADER, biPlanes), "biPlanes");
static_assert(offsetof(SurfaceHeaderRecord, biBitCount) == offsetof(BITMAPINFOHEADER, biBitCount), "biBitCount");
static_assert(offsetof(SurfaceHeaderRecord, biCompression) == offsetof(BITMAPINFOHEADER, biCompression), "biCompression");
static_assert(offsetof(SurfaceHeaderRecord, biSizeImage) == offsetof(BITMAPINFOHEADER, biSizeImage), "biSizeImage");
static_assert(offsetof(SurfaceHeaderRecord, biXPelsPerMeter) == offsetof(BITMAPINFOHEADER, biXPelsPerMeter), "biXPelsPerMeter");
static_assert(offsetof(SurfaceHeaderRecord, biYPelsPerMeter) == offsetof(BITMAPINFOHEADER, biYPelsPerMeter), "biYPelsPerMeter");
static_assert(offsetof(SurfaceHeaderRecord, biClrUsed) == offsetof(BITMAPINFOHEADER, biClrUsed), "biClrUsed");
static_assert(offsetof(SurfaceHeaderRecord, biClrImportant) == offsetof(BITMAPINFOHEADER, biClrImportant), "biClrImportant");
// clang-format on

static_assert(FrameStyle == 0x80C80000u, "frame style");
static_assert(WindowStyle == 0x00CA0000u, "window style");

constexpr DWORD FramePause = 2;  // milliseconds of every pass

WNDCLASSA WindowClass = {
    0,  // no class styles: no double-click messages, a double click is two presses
    WindowProc,
    0,
    0,
    nullptr,  // module, icon and cursor are filled in at start-up
    nullptr,
    nullptr,
    // A system colour index plus one, not a brush: the button face.
    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
    nullptr,  // no menu
    ClassName,
};
HWND MainWindow;
HDC WindowDC;
MSG MessageRecord;

static bool ReportStartupFailure() {
  MessageBoxA(nullptr, "Startup failed.", nullptr, MB_ICONERROR | MB_OK);
  return false;
}

// A start-up fails when the class is not registered, or the window or its
// device context is not obtained: without them nothing can be shown. A missing
// icon or cursor, or a frame left unadjusted, still gives a working window.
bool Startup() {
  // The wanted client area, then the whole window around it. Kept inside Startup,
  // its only user, because USER32 has a function of the same name.
  static RECT FrameRect;
  WindowClass.hInstance = GetModuleHandleA(nullptr);
  WindowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  FillSurfaceHeader();
  FrameRect = {0, 0, SurfaceWidth, SurfaceHeight};
  AdjustWindowRect(&FrameRect, FrameStyle, FALSE);
  if (RegisterClassA(&WindowClass) == 0) return ReportStartupFailure();
  // The platform calls WindowProc from inside this call, before MainWindow is set.
  MainWindow = CreateWindowExA(0, ClassName, WindowTitle, WindowStyle, 0, 0,
                               FrameRect.right - FrameRect.left, FrameRect.bottom - FrameRect.top,
                               nullptr, nullptr, nullptr, nullptr);
  if (MainWindow == nullptr) return ReportStartupFailure();
  WindowDC = GetDC(MainWindow);
  if (WindowDC == nullptr) return ReportStartupFailure();
  // No paint request follows: the first content is the loop's first presentation.
  ShowWindow(MainWindow, SW_SHOW);
  return true;
}

int PresentSurface(HDC dc) {
  return StretchDIBits(dc, 0, 0, SurfaceWidth, SurfaceHeight, 0, 0, SurfaceWidth, SurfaceHeight,
                       Surface, reinterpret_cast<const BITMAPINFO*>(&SurfaceHeader), DIB_RGB_COLORS,
                       SRCCOPY);
}

void RunFrameLoop() {
  for (;;) {
    // After the window was closed this presents to a window that is gone;
    // that failure changes nothing.
    PresentSurface(WindowDC);
    Sleep(FramePause);
    // Retrieve only what already waits, so the loop never blocks.
    if (!PeekMessageA(&MessageRecord, nullptr, 0, 0, PM_NOREMOVE)) continue;
    if (!GetMessageA(&MessageRecord, nullptr, 0, 0)) return;  // the quit message
    TranslateMessage(&MessageRecord);
    DispatchMessageA(&MessageRecord);
  }
}

// After the window was closed it is already gone: ReleaseDC and DestroyWindow
// fail, and that changes nothing. After a failed start-up they get whatever was
// obtained, null where start-up did not get that far.
void Shutdown(UINT exitCode) {
  ReleaseDC(MainWindow, WindowDC);
  DestroyWindow(MainWindow);
  ExitProcess(exitCode);
}

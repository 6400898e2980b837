// The rules of the one window that Win32 keeps and both layers follow: which
// creations succeed, that the procedure hears of creation, showing and
// destruction from inside those calls, that showing happens once, the frame
// AdjustWindowRect adds, and the default processing. Each system makes, shows
// and closes its window through its hooks (platform/shared/system.h).
#include "platform/shared/layer.h"

// Win32 refuses windows wider or taller than a 16-bit signed coordinate.
constexpr int LargestWindowSide = 32767;

static bool Shown;
static bool Destroying;  // inside the procedure's WM_DESTROY

// Both systems draw any frame outside the window we make (a window manager, or
// none in a page), so the client area is the whole window and there is
// nothing to add.
BOOL WINAPI AdjustWindowRect(RECT* lpRect, DWORD, BOOL) { return lpRect != nullptr; }

HWND WINAPI CreateWindowExA(DWORD, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD, int X, int Y,
                            int nWidth, int nHeight, HWND, HMENU, HINSTANCE, LPVOID) {
  if (!IsRegisteredClass(lpClassName)) return nullptr;
  if (LiveWindowHandle() != nullptr) return nullptr;  // the program has one window
  if (nWidth <= 0 || nHeight <= 0 || nWidth > LargestWindowSide || nHeight > LargestWindowSide)
    return nullptr;
  HWND handle =
      ActiveSystem().OpenSystemWindow(lpWindowName ? lpWindowName : "", X, Y, nWidth, nHeight);
  if (!handle) return nullptr;
  Shown = false;
  StartLiveWindow(handle);
  // Our subset has no CREATESTRUCT; the program's procedure does not read it.
  CallClassProcedure(handle, WM_CREATE, 0, 0);
  return handle;
}

// The program only ever shows its window, so every command shows it.
BOOL WINAPI ShowWindow(HWND hWnd, int) {
  if (!IsLiveWindow(hWnd)) return FALSE;
  if (Shown) return TRUE;  // the result is whether it was visible before
  ActiveSystem().ShowSystemWindow();
  Shown = true;
  SendToWindow(hWnd, WM_SHOWWINDOW, TRUE, 0);
  return FALSE;
}

// As on Win32, the window is still alive while the procedure handles
// WM_DESTROY, and gone once that returns; destroying it again from inside
// does nothing.
BOOL WINAPI DestroyWindow(HWND hWnd) {
  if (!IsLiveWindow(hWnd) || Destroying) return FALSE;
  Destroying = true;
  CallClassProcedure(hWnd, WM_DESTROY, 0, 0);
  Destroying = false;
  ActiveSystem().CloseSystemWindow();
  EndLiveWindow();
  return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM) {
  if (Msg == WM_CLOSE) DestroyWindow(hWnd);
  return 0;
}

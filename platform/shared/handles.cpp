// The handles the layers hand out: the program's module, the one window and
// its device context. A layer names the window's handle when it makes the
// window and forgets it when the window goes; every call that takes a handle
// checks it here, so a dead or foreign handle does nothing, as on Win32.
#include "platform/shared/layer.h"

static char ModuleToken;
static HWND LiveHandle;  // null when there is no window
static bool DCTaken;
static char DCToken;  // the device context stands for the window's drawing target

// Only the running program's own module is asked for, by a null name.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  return lpModuleName ? nullptr : reinterpret_cast<HMODULE>(&ModuleToken);
}

void StartLiveWindow(HWND handle) {
  LiveHandle = handle;
  DCTaken = false;
}

void EndLiveWindow() {
  LiveHandle = nullptr;
  DCTaken = false;
}

bool IsLiveWindow(HWND hWnd) { return LiveHandle != nullptr && hWnd == LiveHandle; }

HWND LiveWindowHandle() { return LiveHandle; }

bool IsLiveDC(HDC hdc) { return LiveHandle != nullptr && DCTaken && hdc == DCHandle(); }

HDC DCHandle() { return reinterpret_cast<HDC>(&DCToken); }

HDC WINAPI GetDC(HWND hWnd) {
  if (!IsLiveWindow(hWnd)) return nullptr;
  DCTaken = true;
  return DCHandle();
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  if (!IsLiveWindow(hWnd) || !IsLiveDC(hDC)) return 0;
  DCTaken = false;
  return 1;
}

// The one window class: its registration, the icon and cursor it names, and
// calls of its procedure. The program registers one class, once, and asks for
// the system's icon and arrow alone; each layer makes the cursor of its own
// system for the window when it creates it.
#include <cstring>

#include "platform/shared/layer.h"

static char ClassName[256];
static WNDPROC ClassProcedure;
static HCURSOR ClassCursor;
static char IconToken;
static char ArrowToken;  // IDC_ARROW, the one cursor there is

constexpr ATOM ClassAtom = 0xC000;  // Win32 gives registered classes atoms from 0xC000 up

HICON WINAPI LoadIconA(HINSTANCE, LPCSTR) { return reinterpret_cast<HICON>(&IconToken); }

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (hInstance != nullptr || lpCursorName != IDC_ARROW) return nullptr;
  return reinterpret_cast<HCURSOR>(&ArrowToken);
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (!lpWndClass || !lpWndClass->lpfnWndProc || !lpWndClass->lpszClassName) return 0;
  if (ClassProcedure) return 0;  // one class, registered once, as the program needs
  size_t length = strlen(lpWndClass->lpszClassName);
  if (length == 0 || length >= sizeof ClassName) return 0;
  memcpy(ClassName, lpWndClass->lpszClassName, length + 1);
  ClassProcedure = lpWndClass->lpfnWndProc;
  ClassCursor = lpWndClass->hCursor;
  return ClassAtom;
}

void ForgetClass() {
  ClassName[0] = '\0';
  ClassProcedure = nullptr;
  ClassCursor = nullptr;
}

bool IsRegisteredClass(LPCSTR name) {
  return ClassProcedure && name && strcmp(name, ClassName) == 0;
}

char* RegisteredClassName() { return ClassName; }

bool ClassUsesArrow() { return ClassCursor == reinterpret_cast<HCURSOR>(&ArrowToken); }

LRESULT CallClassProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ClassProcedure(hWnd, message, wParam, lParam);
}

LRESULT SendToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLiveWindow(hWnd)) return 0;
  return ClassProcedure(hWnd, message, wParam, lParam);
}

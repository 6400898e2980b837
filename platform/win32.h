// The Win32 interface the shell is written against, and the contract every
// platform layer keeps. On Windows this is the platform's own header; elsewhere
// it is our own declaration of exactly the subset the shell uses, with the
// platform's names, types and values, provided by platform/shared over a
// system's hooks (platform/shared/system.h; X11 on Linux, the page in a
// browser) for the program, and by tests/fake for the shell's tests. Each
// declaration says, in one line, what the shell relies on it to do: that is
// what a layer must do, and no more.
// This is the one file of the program that asks which system it is built for.
//
// To add one more call the shell makes:
//   1. declare it here, with its duty, in the group of the shell's step that
//      makes it (and any constant it takes beside it);
//   2. implement it in platform/shared/, the file of its kind, as the duty
//      says; what only a system can do becomes a hook of
//      platform/shared/system.h, which each system's table fills in;
//   3. record it in the fake (tests/fake/fake_platform.cpp), which answers as
//      the duty says and can be told to fail;
//   4. add its duty as a row of the contract's table (tests/contract/contract.cpp),
//      which runs it against Win32 under Wine, the fake and each layer;
//   5. add it where the shell's tests expect the calls in order
//      (tests/shell/shell_test_support.cpp, or the test of that step).
#pragma once

#ifdef _WIN32

#include <windows.h>

#else

#include <cstdint>

// Calling conventions mean nothing outside 32-bit Windows.
#define WINAPI
#define CALLBACK

typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t WORD;
typedef uint16_t ATOM;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef const char* LPCSTR;
typedef void* LPVOID;

// Handles are opaque pointers; each gets its own type, as on Windows.
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HMENU__* HMENU;

#define FALSE 0
#define TRUE 1

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// A resource named by number rather than by string.
#define MAKEINTRESOURCEA(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDC_ARROW MAKEINTRESOURCEA(32512)

// Window styles.
#define WS_POPUP 0x80000000u
#define WS_CAPTION 0x00C00000u
#define WS_SYSMENU 0x00080000u
#define WS_MINIMIZEBOX 0x00020000u

#define COLOR_BTNFACE 15
#define SW_SHOW 5
#define PM_NOREMOVE 0x0000u
#define DIB_RGB_COLORS 0
#define SRCCOPY 0x00CC0020u
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u

// Messages the shell handles.
#define WM_DESTROY 0x0002
#define WM_KEYDOWN 0x0100
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202

// Virtual keys.
#define VK_ESCAPE 0x1B
#define VK_UP 0x26

// What only a layer uses: the messages it sends the window procedure, which
// hands them on to DefWindowProcA untouched, the quit message GetMessageA
// answers 0 for, the one compression of the bitmaps it is handed, what
// MessageBoxA answers for its one button, and the key-state flags a layer puts
// in the wParam of the mouse messages.
#define WM_CREATE 0x0001
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_SHOWWINDOW 0x0018
#define BI_RGB 0
#define IDOK 1
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Start-up.
// A handle for this program's module (lpModuleName is null); never fails.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
// The standard application icon (IDI_APPLICATION); null is lived with.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
// The standard arrow cursor (IDC_ARROW), shown over the window; null is lived with.
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
// Widens the client rectangle to the window's outer one for the style; may leave it as it is.
BOOL WINAPI AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu);
// Keeps the class: its name, procedure, cursor and background; 0 when it cannot.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
// The one window, outer size as given, at (0, 0), not sizable; calls the window
// procedure with WM_CREATE from inside; null when there is no display or window.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam);
// The device context StretchDIBits draws the client area through; null when it cannot.
HDC WINAPI GetDC(HWND hWnd);
// Shows the window, calling the procedure with WM_SHOWWINDOW from inside; no paint follows.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
// Tells the user lpText (with MB_ICONERROR, an error) and returns once it is seen or cannot be.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// Frame loop.
// Shows the top-down 32-bit bits at the client area's top-left, unscaled, and
// has finished reading them on return; fails harmlessly once the window is gone.
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);
// Pauses about that many milliseconds.
void WINAPI Sleep(DWORD dwMilliseconds);
// Never blocks: TRUE when a message waits, the quit message included; PM_NOREMOVE leaves it queued.
BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg);
// Takes the next message, in order: a button's with the client position in lParam (x low 16
// bits, y high), never a release outside the client area; 0 for the quit message, which
// comes after those already queued, with its exit code in wParam.
BOOL WINAPI GetMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// May add messages for keys; the shell needs none.
BOOL WINAPI TranslateMessage(const MSG* lpMsg);
// Calls the window procedure with the message and returns its answer.
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg);

// Routing.
// The default processing: destroys the window on WM_CLOSE, does nothing the shell sees otherwise.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues the quit message with nExitCode, behind what is already queued.
void WINAPI PostQuitMessage(int nExitCode);

// Shutdown.
// Gives the device context back; fails harmlessly for one that is gone or null.
int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// Destroys the window, calling the procedure with WM_DESTROY from inside;
// fails harmlessly for one already gone or null.
BOOL WINAPI DestroyWindow(HWND hWnd);
// Ends the process with that exit code; never returns.
[[noreturn]] void WINAPI ExitProcess(UINT uExitCode);

#endif

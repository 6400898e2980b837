// The window class and the one window. In a page the window is a canvas of
// exactly 1280 x 1024 device pixels at the page's top-left corner, laid out at
// 1280 / devicePixelRatio CSS pixels wide so that one surface pixel is one
// screen pixel at any zoom or display scaling; its title is the page's. As on
// Win32, the window procedure is called from inside creation, showing and
// destruction. The class and the cursor's arrow (the canvas shows the
// browser's) are the shared ones. The canvas stays on the page after the
// program ends, with its picture.
#include <emscripten.h>

#include "platform/web/layer.h"

static bool Shown;
static char WindowToken;  // the handle of the one window

// The canvas, made the page's first element, its CSS size kept at its device
// size over the pixel ratio whenever that changes (zoom, another screen).
// False when the browser gives it no 2D context: nothing could be shown.
// clang-format off
EM_JS(bool, MakeCanvas, (int width, int height, const char* title), {
  const canvas = document.createElement("canvas");
  canvas.id = "window";
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d", {alpha: false});
  if (!context) return false;
  canvas.style.display = "block";
  // One finger draws; two still pan and zoom the page.
  canvas.style.touchAction = "pinch-zoom";
  // A picture for assistive technology, named as the window is, and
  // described by the page's caption of how to draw.
  canvas.setAttribute("role", "img");
  canvas.setAttribute("aria-label", UTF8ToString(title));
  canvas.setAttribute("aria-describedby", "bezier-caption");
  const fit = () => {
    canvas.style.width = (width / devicePixelRatio) + "px";
    canvas.style.height = (height / devicePixelRatio) + "px";
  };
  fit();
  addEventListener("resize", fit);
  document.body.insertBefore(canvas, document.body.firstChild);
  document.title = UTF8ToString(title);
  Module.bezierCanvas = canvas;
  Module.bezierContext = context;
  return true;
});
// clang-format on

static HWND WindowHandle() { return reinterpret_cast<HWND>(&WindowToken); }

// The page has no frame around the canvas: the client area is the whole window.
BOOL WINAPI AdjustWindowRect(RECT* lpRect, DWORD, BOOL) { return lpRect != nullptr; }

// The page places the canvas: the asked position has no meaning here, and the
// size is the surface's, which is the only one the program asks for.
HWND WINAPI CreateWindowExA(DWORD, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD, int, int,
                            int nWidth, int nHeight, HWND, HMENU, HINSTANCE, LPVOID) {
  if (!IsRegisteredClass(lpClassName)) return nullptr;
  if (IsLiveWindow(WindowHandle())) return nullptr;  // the program has one window
  if (nWidth <= 0 || nHeight <= 0 || nWidth > 32767 || nHeight > 32767) return nullptr;
  if (!MakeCanvas(nWidth, nHeight, lpWindowName ? lpWindowName : "")) return nullptr;
  Shown = false;
  StartLiveWindow(WindowHandle());
  StartInput();
  // Our subset has no CREATESTRUCT; the program's procedure does not read it.
  CallClassProcedure(WindowHandle(), WM_CREATE, 0, 0);
  return WindowHandle();
}

// The canvas is on the page from its creation; showing only tells the procedure.
BOOL WINAPI ShowWindow(HWND hWnd, int) {
  if (!IsLiveWindow(hWnd)) return FALSE;
  if (Shown) return TRUE;  // the result is whether it was visible before
  Shown = true;
  SendToWindow(hWnd, WM_SHOWWINDOW, TRUE, 0);
  return FALSE;
}

// The canvas keeps its picture on the page; it only stops taking input.
BOOL WINAPI DestroyWindow(HWND hWnd) {
  if (!IsLiveWindow(hWnd)) return FALSE;
  EndLiveWindow();  // gone from here on, so that WM_DESTROY cannot destroy it twice
  StopInput();
  CallClassProcedure(hWnd, WM_DESTROY, 0, 0);
  return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM) {
  if (Msg == WM_CLOSE) DestroyWindow(hWnd);
  return 0;
}

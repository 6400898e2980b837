// Message routing. It keeps no state and never reads MainWindow: the platform
// calls it from inside CreateWindowExA, before the handle is stored, and from
// inside Shutdown's DestroyWindow, after the frame loop has ended.
#include "shell/wndproc.h"

#include <cstdint>

#include "editor/editor.h"

// Every path that ends the program posts the quit message with this code; the
// frame loop hands it to Shutdown as the exit code.
constexpr int QuitExitCode = 0;

static LRESULT Quit() {
  PostQuitMessage(QuitExitCode);
  return 0;
}

static LRESULT OnKeyDown(HWND window, UINT message, WPARAM key, LPARAM lParam) {
  if (key == VK_UP) return 0;  // answered, and it does nothing
  if (key == VK_ESCAPE) return Quit();
  // No other key does anything here; the default processing may still want it.
  return DefWindowProcA(window, message, key, lParam);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) return OnKeyDown(window, message, wParam, lParam);
  // The buttons go to the editor and then on to the default processing as well.
  if (message == WM_LBUTTONDOWN) OnButtonDown(static_cast<uint32_t>(lParam));
  if (message == WM_LBUTTONUP) OnButtonUp(static_cast<uint32_t>(lParam));
  if (message == WM_DESTROY) return Quit();
  return DefWindowProcA(window, message, wParam, lParam);
}

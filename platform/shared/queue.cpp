// The message queue: the layer's input becomes Win32 messages one at a time, as
// they are asked for. The system's own queue is the buffer for a burst of
// input; ours is the one message translated for a peek and not yet retrieved,
// as input is translated only when nothing is pending. The quit message is a
// flag, retrieved once nothing else waits, as on Win32.
#include "platform/shared/layer.h"

static MSG Pending;
static bool HasPending;
static bool QuitPosted;
static WPARAM QuitCode;

void ForgetMessages() {
  HasPending = false;
  QuitPosted = false;
}

int WaitingMessages() { return (HasPending ? 1 : 0) + (QuitPosted ? 1 : 0); }

static bool NextMessage(MSG* lpMsg, bool remove) {
  // Win32 removes a window's messages when it is destroyed; a message for
  // the thread (no window) stays.
  if (HasPending && Pending.hwnd && !IsLiveWindow(Pending.hwnd)) HasPending = false;
  if (!HasPending) HasPending = ActiveSystem().TranslateNextEvent(&Pending);
  if (HasPending) {
    *lpMsg = Pending;
    if (remove) HasPending = false;
    return true;
  }
  if (!QuitPosted) return false;
  *lpMsg = MSG{nullptr, WM_QUIT, QuitCode, 0, 0, {0, 0}};
  if (remove) QuitPosted = false;
  return true;
}

// The program polls with PM_NOREMOVE only, so a peek never removes anything.
BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND, UINT, UINT, UINT) {
  return lpMsg && NextMessage(lpMsg, false) ? TRUE : FALSE;
}

// Waits for input when nothing is ready; the program only asks after a
// successful peek, so that wait ends at once.
BOOL WINAPI GetMessageA(MSG* lpMsg, HWND, UINT, UINT) {
  if (!lpMsg) return -1;
  while (!NextMessage(lpMsg, true)) {
    if (!ActiveSystem().WaitForInput()) return -1;  // nothing could ever arrive
  }
  return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

// Keys are delivered as WM_KEYDOWN only; there are no character messages to make.
BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg || !lpMsg->hwnd) return 0;
  return SendToWindow(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

void WINAPI PostQuitMessage(int nExitCode) {
  QuitPosted = true;
  QuitCode = static_cast<WPARAM>(nExitCode);
}

// The message queue: X events become Win32 messages one at a time, as they are
// asked for. The X server's queue is the buffer for a burst of input; ours is
// the one message translated for a peek and not yet retrieved, as an event is
// translated only when nothing is pending. The quit message is a flag,
// retrieved once nothing else waits, as on Win32.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/x11/layer.h"

static MSG Pending;
static bool HasPending;
static bool QuitPosted;
static WPARAM QuitCode;

// Win32's key-state flags in the wParam of mouse messages.
constexpr WPARAM LeftButtonDown = 0x0001;
constexpr WPARAM RightButtonDown = 0x0002;
constexpr WPARAM ShiftDown = 0x0004;
constexpr WPARAM ControlDown = 0x0008;
constexpr WPARAM MiddleButtonDown = 0x0010;

static WPARAM KeyState(unsigned int state, bool leftDown) {
  WPARAM flags = leftDown ? LeftButtonDown : 0;
  if (state & Button3Mask) flags |= RightButtonDown;
  if (state & ShiftMask) flags |= ShiftDown;
  if (state & ControlMask) flags |= ControlDown;
  if (state & Button2Mask) flags |= MiddleButtonDown;
  return flags;
}

static bool TranslateButton(const XButtonEvent& button, MSG* message) {
  if (button.button != Button1) return false;
  // X11 grabs the pointer on a press, so a release outside the window still
  // arrives here; Win32 does not capture the mouse and would not deliver it.
  if (!InsideClientArea(button.x, button.y)) return false;
  bool down = button.type == ButtonPress;
  message->message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  message->wParam = KeyState(button.state, down);
  message->lParam = static_cast<LPARAM>((static_cast<uint32_t>(button.y) << 16) |
                                        static_cast<uint32_t>(button.x));
  message->time = static_cast<DWORD>(button.time);
  message->pt = {button.x_root, button.y_root};
  return true;
}

// Only the keys the program answers; any other key has no use here.
static bool TranslateKey(XKeyEvent& key, MSG* message) {
  KeySym symbol = XLookupKeysym(&key, 0);
  if (symbol == XK_Escape) {
    message->wParam = VK_ESCAPE;
  } else if (symbol == XK_Up) {
    message->wParam = VK_UP;
  } else {
    return false;
  }
  message->message = WM_KEYDOWN;
  message->lParam = 1;  // a repeat count of one; no scan code or flags
  message->time = static_cast<DWORD>(key.time);
  message->pt = {key.x_root, key.y_root};
  return true;
}

// The window manager's close button arrives as a WM_DELETE_WINDOW request.
static bool TranslateClientMessage(const XClientMessageEvent& client, MSG* message) {
  if (client.message_type != ProtocolsAtom() ||
      static_cast<Atom>(client.data.l[0]) != DeleteWindowAtom())
    return false;
  message->message = WM_CLOSE;
  message->wParam = 0;
  message->lParam = 0;
  message->time = static_cast<DWORD>(client.data.l[1]);
  message->pt = {0, 0};
  return true;
}

// One event in, at most one message out. Events of a window already destroyed,
// and every event kind the program has no message for, are dropped. A request
// to redraw has no message here: the presentation answers it by itself, as the
// program draws only in its frame loop.
static bool TranslateEvent(XEvent& event, MSG* message) {
  Window window = LiveWindow();
  if (window == 0 || event.xany.window != window) return false;
  message->hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
      return TranslateButton(event.xbutton, message);
    case KeyPress:
      return TranslateKey(event.xkey, message);
    case ClientMessage:
      return TranslateClientMessage(event.xclient, message);
    case Expose:
      RedrawArea(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      return false;
    case DestroyNotify:
      ForgetDestroyedWindow();
      return false;
    default:
      return false;
  }
}

// Takes X events, without waiting, until one becomes the pending message or
// none is left. An event that makes no message (an Expose among them) leaves
// nothing pending.
static void TranslatePendingEvent() {
  Display* display = CurrentDisplay();
  if (!display) return;
  while (!HasPending && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    HasPending = TranslateEvent(event, &Pending);
  }
}

static bool NextMessage(MSG* lpMsg, bool remove) {
  // Win32 removes a window's messages when it is destroyed.
  if (HasPending && !IsLiveWindow(Pending.hwnd)) HasPending = false;
  if (!HasPending) TranslatePendingEvent();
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

// Waits in the X queue when nothing is ready; the program only asks after a
// successful peek, so that wait ends at once.
BOOL WINAPI GetMessageA(MSG* lpMsg, HWND, UINT, UINT) {
  if (!lpMsg) return -1;
  while (!NextMessage(lpMsg, true)) {
    Display* display = CurrentDisplay();
    if (!display) return -1;  // no display: nothing could ever arrive
    XEvent event;
    XPeekEvent(display, &event);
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

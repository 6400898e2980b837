// X events become Win32 messages one at a time, as the shared message queue
// (platform/shared/queue.cpp) asks for them. The X server's queue is the buffer
// for a burst of input; this is the one file that reads or searches it.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/x11/layer.h"

// Win32's key-state flags in the wParam of mouse messages, from X's.
static WPARAM KeyState(unsigned int state, bool leftDown) {
  WPARAM flags = leftDown ? MK_LBUTTON : 0;
  if (state & Button3Mask) flags |= MK_RBUTTON;
  if (state & ShiftMask) flags |= MK_SHIFT;
  if (state & ControlMask) flags |= MK_CONTROL;
  if (state & Button2Mask) flags |= MK_MBUTTON;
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
  Window window = LiveXWindow();
  if (window == 0 || event.xany.window != window) return false;
  message->hwnd = LiveWindowHandle();
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
      return TranslateButton(event.xbutton, message);
    case KeyPress:
      return TranslateKey(event.xkey, message);
    case ClientMessage:
      return TranslateClientMessage(event.xclient, message);
    case Expose:
      AskToRedraw(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      return false;
    case DestroyNotify:
      ForgetDestroyedWindow();
      return false;
    default:
      return false;
  }
}

static Bool IsExposeOrDestroy(Display*, XEvent* event, XPointer window) {
  return event->xany.window == *reinterpret_cast<Window*>(window) &&
         (event->type == Expose || event->type == DestroyNotify);
}

// Every Expose already queued for the window, wherever it stands in the queue:
// the message queue reads events only as the program asks for messages, one
// message a pass, so an Expose behind a burst of input would otherwise wait a
// pass for every event before it, and the screen would show what covered the
// window all that time. A DestroyNotify found on the way goes back to the head
// of the queue, so the next look for a message ends the window before any
// input queued for it, as Win32 drops a destroyed window's messages. With
// nothing read and waiting, there is nothing to search, and nothing is read
// here: the next look for a message reads what has come, and an Expose at the
// head of the queue is handled there at once, so a window at rest costs no
// more than before.
void TakeQueuedRedrawRequests() {
  Display* display = CurrentDisplay();
  if (!display || XEventsQueued(display, QueuedAlready) == 0) return;
  Window window = LiveXWindow();
  XEvent event;
  while (XCheckIfEvent(display, &event, IsExposeOrDestroy, reinterpret_cast<XPointer>(&window))) {
    if (event.type == DestroyNotify) {
      XPutBackEvent(display, &event);
      return;
    }
    AskToRedraw(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
  }
}

// Takes X events, without waiting, until one becomes a message or none is
// left. An event that makes no message (an Expose among them) is only used up.
bool TranslateNextEvent(MSG* message) {
  Display* display = CurrentDisplay();
  if (!display) return false;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (TranslateEvent(event, message)) return true;
  }
  return false;
}

// Waits in the X queue; without a display nothing could ever arrive.
bool WaitForInput() {
  Display* display = CurrentDisplay();
  if (!display) return false;
  XEvent event;
  XPeekEvent(display, &event);
  return true;
}

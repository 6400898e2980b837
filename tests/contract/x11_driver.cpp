// The contract against the X11 layer in a virtual display of the test's own
// (tests/contract/x11.sh). A press or release is a real one: XTest moves the
// pointer over the window (at the screen's corner, with no window manager)
// and presses the button, from a second connection, as a mouse would.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/contract/contract.h"

static Display* Hand;

const char* ImplementationName() { return "x11"; }

void PrepareImplementation() { Hand = XOpenDisplay(nullptr); }

// The other buttons and Control go down before the left press and up after
// the release, as a hand holds them.
static void Hold(Held held, Bool down) {
  if (held.control)
    XTestFakeKeyEvent(Hand, XKeysymToKeycode(Hand, XK_Control_L), down, CurrentTime);
  if (held.right) XTestFakeButtonEvent(Hand, 3, down, CurrentTime);
  if (held.middle) XTestFakeButtonEvent(Hand, 2, down, CurrentTime);
}

void DeliverButton(HWND, bool down, int x, int y, Held held) {
  if (!Hand) return;
  XTestFakeMotionEvent(Hand, -1, x, y, CurrentTime);
  if (down) Hold(held, True);
  XTestFakeButtonEvent(Hand, 1, down ? True : False, CurrentTime);
  if (!down) Hold(held, False);
  // Once the server has answered, it has sent the event to the layer's connection.
  XSync(Hand, False);
}

static int NoWindow(Display*, XErrorEvent*) { return 0; }

// Asked from a connection of its own: the X window is there.
bool SystemHasWindow(HWND window) {
  if (!Hand) return false;
  XSync(Hand, False);
  XErrorHandler before = XSetErrorHandler(NoWindow);
  XWindowAttributes attributes = {};
  Status got = XGetWindowAttributes(Hand, static_cast<Window>(reinterpret_cast<uintptr_t>(window)),
                                    &attributes);
  XSetErrorHandler(before);
  return got != 0;
}

int main() { return RunContract(); }

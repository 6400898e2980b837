// The contract against the X11 layer in a virtual display of the test's own
// (tests/contract/x11.sh). A press or release is a real one: XTest moves the
// pointer over the window (at the screen's corner, with no window manager)
// and presses the button, from a second connection, as a mouse would.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "tests/contract/contract.h"

static Display* Hand;

const char* ImplementationName() { return "x11"; }

void PrepareImplementation() { Hand = XOpenDisplay(nullptr); }

void DeliverButton(HWND, bool down, int x, int y) {
  if (!Hand) return;
  XTestFakeMotionEvent(Hand, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(Hand, 1, down ? True : False, CurrentTime);
  // Once the server has answered, it has sent the event to the layer's connection.
  XSync(Hand, False);
}

int main() { return RunContract(); }

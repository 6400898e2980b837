/* Asks a top-level window to close the way a window manager does: a
 * WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Destroying the window
 * from outside (as `xdotool windowclose` does) would skip the program's own
 * close handling, which is what the tests want to see.
 *
 * usage: e2e-close-window WINDOW_ID
 * Exits 0 once the server has the message, 2 when the window does not take part
 * in WM_DELETE_WINDOW (a window manager would then kill its client instead),
 * 1 on any other error. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int SawError;

static int NoteError(Display* display, XErrorEvent* error) {
  char text[128];
  XGetErrorText(display, error->error_code, text, sizeof text);
  fprintf(stderr, "e2e-close-window: X error: %s\n", text);
  SawError = 1;
  return 0;
}

static int TakesDeleteWindow(Display* display, Window window, Atom deleteWindow) {
  Atom* protocols = NULL;
  int count = 0;
  int found = 0;
  if (XGetWMProtocols(display, window, &protocols, &count)) {
    for (int i = 0; i < count; ++i) found |= protocols[i] == deleteWindow;
    XFree(protocols);
  }
  return found;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: e2e-close-window WINDOW_ID\n");
    return 1;
  }
  char* end = NULL;
  Window window = (Window)strtoul(argv[1], &end, 0);
  if (!end || *end || window == 0) {
    fprintf(stderr, "e2e-close-window: not a window id: %s\n", argv[1]);
    return 1;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "e2e-close-window: cannot open display\n");
    return 1;
  }
  XSetErrorHandler(NoteError);
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  if (!TakesDeleteWindow(display, window, deleteWindow)) {
    fprintf(stderr,
            "e2e-close-window: window 0x%lx does not list WM_DELETE_WINDOW in WM_PROTOCOLS\n",
            (unsigned long)window);
    XCloseDisplay(display);
    return 2;
  }

  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)deleteWindow;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return SawError ? 1 : 0;
}

// The connection to the X server: opening it, checking that its pixels are the
// surface's own, trapping X errors around a risky request, and ending the
// process at once when the server goes away.
#include <X11/Xutil.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/x11/layer.h"

static Display* Connection;
static Atom Protocols;
static Atom DeleteWindow;
static int TrappedError;
static XErrorHandler UntrappedHandler;

// Xlib calls this when the connection breaks and ends the process if it returns.
// Nothing about the connection can be used any more, so we say why and leave at
// once with _exit, which runs nothing that could touch the display again.
static int ReportLostConnection(Display*) {
  static const char Message[] = "bezier: lost the connection to the display\n";
  ssize_t written = write(STDERR_FILENO, Message, sizeof Message - 1);
  (void)written;
  _exit(1);
}

// Another client may destroy the window at any time; until its DestroyNotify
// is read, a presentation still draws to it and the server answers with an
// error that names the window. Every request of the layer names its own
// windows, so such an error means just that, and the DestroyNotify that
// follows ends the program. Any other error gets Xlib's own handling, which
// reports it and ends the process.
static XErrorHandler XlibHandler;
static int IgnoreDestroyedWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return XlibHandler(display, error);
}

static int RecordError(Display*, XErrorEvent* error) {
  if (TrappedError == 0) TrappedError = error->error_code;
  return 0;
}

Display* OpenDisplay() {
  if (Connection) return Connection;
  // Linux raises SIGPIPE on a write to a socket whose reader is gone, which would
  // kill the process silently before Xlib can report the lost connection.
  signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(ReportLostConnection);
  if (!XlibHandler) XlibHandler = XSetErrorHandler(IgnoreDestroyedWindow);
  Connection = XOpenDisplay(nullptr);
  if (!Connection) return nullptr;
  Protocols = XInternAtom(Connection, "WM_PROTOCOLS", False);
  DeleteWindow = XInternAtom(Connection, "WM_DELETE_WINDOW", False);
  return Connection;
}

Display* CurrentDisplay() { return Connection; }

void CloseDisplay() {
  if (!Connection) return;
  XCloseDisplay(Connection);
  Connection = nullptr;
}

// The surface holds 0x00RRGGBB words and is shown where it lies, so the screen
// must take exactly those: a TrueColor visual of depth 24 stored in 32 bits.
bool DisplayShowsSurfacePixels() {
  int screen = DefaultScreen(Connection);
  if (DefaultDepth(Connection, screen) != 24) return false;
  XVisualInfo wanted;
  wanted.visualid = XVisualIDFromVisual(DefaultVisual(Connection, screen));
  int count = 0;
  XVisualInfo* visual = XGetVisualInfo(Connection, VisualIDMask, &wanted, &count);
  bool fits = visual && count > 0 && visual->c_class == TrueColor && visual->red_mask == 0xFF0000 &&
              visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
  if (visual) XFree(visual);
  int formatCount = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(Connection, &formatCount);
  bool stored32 = false;
  for (int i = 0; i < formatCount; ++i) {
    if (formats[i].depth == 24) stored32 = formats[i].bits_per_pixel == 32;
  }
  if (formats) XFree(formats);
  return fits && stored32;
}

Atom ProtocolsAtom() { return Protocols; }
Atom DeleteWindowAtom() { return DeleteWindow; }

void BeginErrorTrap() {
  XSync(Connection, False);  // errors of earlier requests are not ours to trap
  TrappedError = 0;
  UntrappedHandler = XSetErrorHandler(RecordError);
}

int EndErrorTrap() {
  XSync(Connection, False);  // the server has answered every trapped request
  XSetErrorHandler(UntrappedHandler);
  return TrappedError;
}

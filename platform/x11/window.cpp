// The one window as an X window: made with the window manager hints of a
// fixed, unmaximisable window at the screen's corner, mapped, destroyed, and
// forgotten when another client destroys it. The rules every layer keeps for
// the window are in platform/shared/window.cpp.
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <poll.h>

#include <cstring>
#include <ctime>

#include "platform/x11/layer.h"

static GC MainGC;
static int ClientWidth;
static int ClientHeight;

constexpr int MapWaitMilliseconds = 5000;

static HWND HandleOf(Window window) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}

// The live window's X id is its handle (platform/shared/handles.cpp).
Window LiveXWindow() {
  return static_cast<Window>(reinterpret_cast<uintptr_t>(LiveWindowHandle()));
}

GC WindowGC() { return MainGC; }

bool InsideClientArea(int x, int y) {
  return x >= 0 && y >= 0 && x < ClientWidth && y < ClientHeight;
}

// Asks the window manager for the outer corner at (x, y), a size that cannot
// change, and a frame without a maximise button or sizing handles.
static void AskForFixedPlace(Display* display, Window window, int x, int y) {
  XSizeHints size = {};
  size.flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
  size.x = x;
  size.y = y;
  size.width = size.min_width = size.max_width = ClientWidth;
  size.height = size.min_height = size.max_height = ClientHeight;
  size.win_gravity = NorthWestGravity;  // ICCCM: the position is the frame's outer corner
  XSetWMNormalHints(display, window, &size);

  // The Motif hints most window managers read, five longs: flags, functions,
  // decorations, input mode, status. Functions and decorations without resize
  // and maximise.
  // Laid out by hand, one row a line.
  // clang-format off
  enum : unsigned long {
    FunctionsGiven = 1, DecorationsGiven = 2,
    MoveFunction = 4, MinimiseFunction = 8, CloseFunction = 32,
    BorderDecoration = 2, TitleDecoration = 8, MenuDecoration = 16, MinimiseDecoration = 32,
  };
  // clang-format on
  unsigned long motif[5] = {
      FunctionsGiven | DecorationsGiven, MoveFunction | MinimiseFunction | CloseFunction,
      BorderDecoration | TitleDecoration | MenuDecoration | MinimiseDecoration, 0, 0};
  Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, motifHints, motifHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);

  // No window type is set: the window is the program's main window, a normal
  // one. Openbox offers fullscreen to every normal window whatever these hints
  // say; only another type (a utility window) would stop it, and that would
  // take the window out of taskbars and window switchers on many desktops.
}

// The class's cursor as an X cursor, made with the window, once the display is
// open: the arrow of the cursor theme, or the core cursor font's arrow where
// no theme has one. None when the class names no cursor, so that the window
// shows its parent's, as X does by default.
static Cursor MakeClassCursor(Display* display) {
  if (!ClassUsesArrow()) return None;
  Cursor cursor = XcursorLibraryLoadCursor(display, "left_ptr");
  return cursor != None ? cursor : XCreateFontCursor(display, XC_left_ptr);
}

static void NameWindow(Display* display, Window window, const char* title) {
  XStoreName(display, window, title);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title), static_cast<int>(strlen(title)));
  XClassHint classHint;
  classHint.res_name = RegisteredClassName();
  classHint.res_class = RegisteredClassName();
  XSetClassHint(display, window, &classHint);
  XWMHints wmHints = {};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(display, window, &wmHints);
  Atom deleteWindow = DeleteWindowAtom();
  XSetWMProtocols(display, window, &deleteWindow, 1);
}

HWND OpenSystemWindow(const char* title, int X, int Y, int nWidth, int nHeight) {
  Display* display = OpenDisplay();
  if (!display) return nullptr;
  // The connection stays open on a display we cannot draw on, so that the
  // start-up error box can still be shown there.
  if (!DisplayShowsSurfacePixels()) return nullptr;

  int screen = DefaultScreen(display);
  ClientWidth = nWidth;
  ClientHeight = nHeight;
  XSetWindowAttributes attributes = {};
  attributes.cursor = MakeClassCursor(display);
  unsigned long valueMask = CWBackPixmap | CWEventMask | CWBitGravity;
  if (attributes.cursor != None) valueMask |= CWCursor;
  // Should a window manager make the window larger anyway, the picture stays
  // at the client area's corner, where it is presented.
  attributes.bit_gravity = NorthWestGravity;
  // No background: the presentation redraws whatever the server exposes, and a
  // server-side clear before that would only flash black in between.
  attributes.background_pixmap = None;
  attributes.event_mask =
      ButtonPressMask | ButtonReleaseMask | KeyPressMask | StructureNotifyMask | ExposureMask;
  Window window =
      XCreateWindow(display, RootWindow(display, screen), X, Y, static_cast<unsigned>(nWidth),
                    static_cast<unsigned>(nHeight), 0, DefaultDepth(display, screen), InputOutput,
                    DefaultVisual(display, screen), valueMask, &attributes);
  if (attributes.cursor != None) XFreeCursor(display, attributes.cursor);  // the window keeps it
  AskForFixedPlace(display, window, X, Y);
  NameWindow(display, window, title);
  XGCValues values = {};
  values.graphics_exposures = False;
  MainGC = XCreateGC(display, window, GCGraphicsExposures, &values);
  return HandleOf(window);
}

static int MillisecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 +
                          (now.tv_nsec - start.tv_nsec) / 1000000);
}

// Whatever is drawn before the server has mapped the window is lost, so wait
// for the map, though never for long: a window manager may hold it back.
static void WaitUntilMapped(Display* display, Window window) {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  XEvent event;
  while (!XCheckTypedWindowEvent(display, window, MapNotify, &event)) {
    int left = MapWaitMilliseconds - MillisecondsSince(start);
    if (left <= 0) return;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, left);
  }
}

void ShowSystemWindow() {
  Display* display = CurrentDisplay();
  XMapWindow(display, LiveXWindow());
  WaitUntilMapped(display, LiveXWindow());
}

void CloseSystemWindow() {
  Display* display = CurrentDisplay();
  XFreeGC(display, MainGC);
  XDestroyWindow(display, LiveXWindow());
  XFlush(display);
}

// Win32 sends WM_DESTROY to every window that is destroyed, and the program's
// procedure ends the program on it; X lets any client destroy our window
// (xdotool windowclose: an XDestroyWindow of another client), and only tells
// us afterwards.
void ForgetDestroyedWindow() {
  HWND handle = LiveWindowHandle();
  if (!handle) return;  // our own DestroyWindow: it has sent WM_DESTROY
  XFreeGC(CurrentDisplay(), MainGC);
  EndLiveWindow();
  CallClassProcedure(handle, WM_DESTROY, 0, 0);
}

// x11-observe: a client of its own, outside the program, that looks at what the
// X11 layer shows and sends it what no input device could, for the scripts
// beside it. One mode per command line; WINDOW is an X window id:
//   cursor-theme DIR     writes a cursor theme "probe" under DIR whose arrow is a
//                        known pattern
//   cursor WINDOW REF    the cursor shown over WINDOW against REF: "theme" (that
//                        pattern) or "core" (the core cursor font's arrow), and
//                        against the root's
//   box WINDOW           the buttons of the message box WINDOW and how they are drawn
//   clicks WINDOW N      sends N left clicks at distinct places to WINDOW at once
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The arrow of the theme "probe": opaque, so that the server's premultiplied
// image holds the same words, and unlike any cursor a system ships.
constexpr int PatternCursorSize = 24;
constexpr int PatternCursorHotX = 5;
constexpr int PatternCursorHotY = 3;

static uint32_t PatternCursorPixel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 10) << 8 |
         static_cast<uint32_t>((x ^ y) * 9);
}

static int WriteCursorTheme(const char* directory) {
  char path[4096];
  snprintf(path, sizeof path, "%s/probe", directory);
  mkdir(path, 0755);
  snprintf(path, sizeof path, "%s/probe/cursors", directory);
  mkdir(path, 0755);
  snprintf(path, sizeof path, "%s/probe/cursors/left_ptr", directory);
  XcursorImages* images = XcursorImagesCreate(1);
  XcursorImage* image = XcursorImageCreate(PatternCursorSize, PatternCursorSize);
  if (!images || !image) return 1;
  images->images[images->nimage++] = image;
  image->size = PatternCursorSize;
  image->xhot = PatternCursorHotX;
  image->yhot = PatternCursorHotY;
  for (int y = 0; y < PatternCursorSize; ++y)
    for (int x = 0; x < PatternCursorSize; ++x)
      image->pixels[y * PatternCursorSize + x] = PatternCursorPixel(x, y);
  bool saved = XcursorFilenameSaveImages(path, images);
  XcursorImagesDestroy(images);  // with its image
  return saved ? 0 : 1;
}

// The cursor the server shows with the pointer at (x, y) of WINDOW.
static XFixesCursorImage* CursorShownAt(Display* display, Window window, int x, int y) {
  XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
  XSync(display, False);
  return XFixesGetCursorImage(display);
}

static bool SameCursorImage(const XFixesCursorImage* a, const XFixesCursorImage* b) {
  if (a->width != b->width || a->height != b->height || a->xhot != b->xhot || a->yhot != b->yhot)
    return false;
  for (int i = 0; i < a->width * a->height; ++i)
    if ((a->pixels[i] & 0xFFFFFFFFu) != (b->pixels[i] & 0xFFFFFFFFu)) return false;
  return true;
}

static bool IsPatternCursor(const XFixesCursorImage* image) {
  if (image->width != PatternCursorSize || image->height != PatternCursorSize ||
      image->xhot != PatternCursorHotX || image->yhot != PatternCursorHotY)
    return false;
  for (int y = 0; y < PatternCursorSize; ++y)
    for (int x = 0; x < PatternCursorSize; ++x)
      if ((image->pixels[y * PatternCursorSize + x] & 0xFFFFFFFFu) != PatternCursorPixel(x, y))
        return false;
  return true;
}

// What the core cursor font's arrow looks like, on a window of our own.
static XFixesCursorImage* CoreArrowImage(Display* display) {
  Window root = DefaultRootWindow(display);
  Cursor arrow = XCreateFontCursor(display, XC_left_ptr);
  XSetWindowAttributes attributes = {};
  attributes.cursor = arrow;
  attributes.event_mask = StructureNotifyMask;
  Window window = XCreateWindow(display, root, 0, 0, 64, 64, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWCursor | CWEventMask, &attributes);
  XMapRaised(display, window);
  XEvent event;
  XWindowEvent(display, window, StructureNotifyMask, &event);
  while (event.type != MapNotify) XWindowEvent(display, window, StructureNotifyMask, &event);
  XFixesCursorImage* image = CursorShownAt(display, window, 32, 32);
  XDestroyWindow(display, window);
  XFreeCursor(display, arrow);
  return image;
}

// The pointer over WINDOW shows REF's arrow, and not what the root shows.
static int CheckCursor(Window window, const char* reference) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  int event, error;
  if (!XFixesQueryExtension(display, &event, &error)) return 1;
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XFixesCursorImage* shown = CursorShownAt(display, window, 100, 100);
  // The root's cursor shows beside the window, on the root itself.
  XFixesCursorImage* root = CursorShownAt(display, DefaultRootWindow(display),
                                          attributes.width + 10, attributes.height + 10);
  if (!shown || !root) return 1;
  bool matches = false;
  if (strcmp(reference, "theme") == 0) {
    matches = IsPatternCursor(shown);
  } else {
    XFixesCursorImage* core = CoreArrowImage(display);
    if (!core) return 1;
    matches = SameCursorImage(shown, core) && !SameCursorImage(core, root);
    XFree(core);
  }
  printf("name=%s\n", shown->name ? shown->name : "");
  printf("%s arrow=%s\n", reference, matches ? "yes" : "no");
  printf("root's cursor=%s\n", SameCursorImage(shown, root) ? "same" : "different");
  XFree(shown);
  XFree(root);
  XCloseDisplay(display);
  return 0;
}

// The box's child windows are its buttons. Each is checked in the box's own
// image, with a pixel of the box around it: the box's background, then the
// button's black border, then its white face with a black label on it.
static int DescribeBox(Window box) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  Window root = DefaultRootWindow(display);
  Window rootReturn, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, box, &rootReturn, &parent, &children, &count)) return 1;
  printf("buttons=%u\n", count);
  int screen = DefaultScreen(display);
  unsigned long black = BlackPixel(display, screen);
  unsigned long white = WhitePixel(display, screen);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes button;
    XGetWindowAttributes(display, children[i], &button);
    int outer = button.border_width + 1;  // the border and one pixel of the box
    int width = button.width + 2 * outer;
    int height = button.height + 2 * outer;
    XImage* image =
        XGetImage(display, box, button.x - 1, button.y - 1, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return 1;
    bool around = true, border = true, face = true, label = false;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        unsigned long pixel = XGetPixel(image, x, y);
        int ring = x < y ? x : y;  // how far in from the edge of the image
        if (width - 1 - x < ring) ring = width - 1 - x;
        if (height - 1 - y < ring) ring = height - 1 - y;
        if (ring == 0) {
          around = around && pixel == white;
        } else if (ring < outer) {
          border = border && pixel == black;
        } else if (ring == outer) {
          face = face && pixel == white;  // the face's own edge is never under the label
        } else {
          label = label || pixel == black;
        }
      }
    }
    XDestroyImage(image);
    printf("around=%s border=%s face=%s label=%s\n", around ? "white" : "not white",
           border ? "black" : "not black", face ? "white" : "not white", label ? "black" : "none");
    int x, y;
    Window child;
    XTranslateCoordinates(display, children[i], root, button.width / 2, button.height / 2, &x, &y,
                          &child);
    printf("centre %d %d\n", x, y);
  }
  int x, y;
  Window child;
  XTranslateCoordinates(display, box, root, 4, 4, &x, &y, &child);
  printf("corner %d %d\n", x, y);
  if (children) XFree(children);
  XCloseDisplay(display);
  return 0;
}

static Window WindowOf(const char* text) { return static_cast<Window>(strtoul(text, nullptr, 0)); }

static void SendButton(Display* display, Window window, int type, int x, int y) {
  XEvent event = {};
  event.xbutton.type = type;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.time = CurrentTime;
  event.xbutton.x = event.xbutton.x_root = x;
  event.xbutton.y = event.xbutton.y_root = y;
  event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
             &event);
}

// The program's client area, where the clicks land.
constexpr int ClientWidth = 1280;
constexpr int ClientHeight = 1024;

// A burst no input device could make: every click at its own place, all of
// them queued for the window before its loop can take the first.
static int SendClicks(const char* windowId, int count) {
  char* end = nullptr;
  Window window = strtoul(windowId, &end, 0);
  if (!end || *end || window == 0) return 1;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  for (int i = 0; i < count; ++i) {
    int x = (i * 37) % ClientWidth;
    int y = (i * 91) % ClientHeight;
    SendButton(display, window, ButtonPress, x, y);
    SendButton(display, window, ButtonRelease, x, y);
  }
  XCloseDisplay(display);  // with a round trip: all of them are queued now
  return 0;
}

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (strcmp(mode, "cursor-theme") == 0 && argc == 3) return WriteCursorTheme(argv[2]);
  if (strcmp(mode, "cursor") == 0 && argc == 4) return CheckCursor(WindowOf(argv[2]), argv[3]);
  if (strcmp(mode, "box") == 0 && argc == 3) return DescribeBox(WindowOf(argv[2]));
  if (strcmp(mode, "clicks") == 0 && argc == 4) return SendClicks(argv[2], atoi(argv[3]));
  fprintf(stderr,
          "usage: x11-observe cursor-theme DIR | cursor WINDOW theme|core | box WINDOW | clicks "
          "WINDOW N\n");
  return 2;
}

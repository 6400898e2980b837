// MessageBoxA: the text goes to standard error, which is all there is without
// a display; with one open it is also shown in a small window, centred as
// Win32 centres it, until a click, a key or the window manager's close.
#include <X11/Xutil.h>
#include <cstdio>
#include <cstring>

#include "platform/x11/layer.h"

constexpr int IdOk = 1;        // Win32's result for the OK button
constexpr int BoxMargin = 24;  // pixels around the text
constexpr int BoxMinimumWidth = 200;

// Events of the box only: the program's own window keeps its events queued.
static Bool IsForBox(Display*, XEvent* event, XPointer box) {
  return event->xany.window == *reinterpret_cast<Window*>(box);
}

static void ShowBox(Display* display, const char* title, const char* text) {
  int screen = DefaultScreen(display);
  GC gc = DefaultGC(display, screen);
  int length = static_cast<int>(strlen(text));
  int textWidth = length * 8;
  int ascent = 13;
  int descent = 3;
  XFontStruct* font = XQueryFont(display, XGContextFromGC(gc));
  if (font) {
    textWidth = XTextWidth(font, text, length);
    ascent = font->ascent;
    descent = font->descent;
    XFreeFontInfo(nullptr, font, 1);  // one structure, with its metrics
  }
  int width = textWidth + 2 * BoxMargin;
  if (width < BoxMinimumWidth) width = BoxMinimumWidth;
  int height = ascent + descent + 2 * BoxMargin;
  int x = (DisplayWidth(display, screen) - width) / 2;
  int y = (DisplayHeight(display, screen) - height) / 2;
  Window box = XCreateSimpleWindow(display, RootWindow(display, screen), x, y,
                                   static_cast<unsigned>(width), static_cast<unsigned>(height),
                                   1, BlackPixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, box, ExposureMask | ButtonPressMask | KeyPressMask);
  XStoreName(display, box, title);
  XSizeHints size = {};
  size.flags = PMinSize | PMaxSize;
  size.min_width = size.max_width = width;
  size.min_height = size.max_height = height;
  XSetWMNormalHints(display, box, &size);
  Atom deleteWindow = DeleteWindowAtom();
  XSetWMProtocols(display, box, &deleteWindow, 1);
  XMapRaised(display, box);

  for (bool dismissed = false; !dismissed;) {
    XEvent event;
    XIfEvent(display, &event, IsForBox, reinterpret_cast<XPointer>(&box));
    if (event.type == Expose && event.xexpose.count == 0) {
      XSetForeground(display, gc, BlackPixel(display, screen));
      XDrawString(display, box, gc, BoxMargin, BoxMargin + ascent, text, length);
    }
    dismissed = event.type == ButtonPress || event.type == KeyPress ||
                (event.type == ClientMessage &&
                 static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow);
  }
  XDestroyWindow(display, box);
  XFlush(display);
}

int WINAPI MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT) {
  const char* text = lpText ? lpText : "";
  // The box's text as it stands, one line, so scripts can match it.
  fprintf(stderr, "%s\n", text);
  fflush(stderr);
  Display* display = CurrentDisplay();
  if (display) ShowBox(display, lpCaption ? lpCaption : "Error", text);  // Win32's title for none
  return IdOk;
}

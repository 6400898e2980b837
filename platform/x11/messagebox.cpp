// MessageBoxA: the text goes to standard error, which is all there is without
// a display; with one open it is also shown in a small window, centred as
// Win32 centres it, with an OK button, until Enter, Space or Escape, a click
// on the button, or the window manager's close.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>

#include "platform/x11/layer.h"

constexpr int BoxMargin = 24;  // pixels around the text and below the button
constexpr int BoxMinimumWidth = 200;
constexpr int ButtonWidth = 75;  // Win32's dialog buttons, in pixels at 96 dpi
constexpr int ButtonMinimumHeight = 23;
constexpr int ButtonPadding = 5;  // between the label and the button's edge
static const char ButtonLabel[] = "OK";

struct BoxWindows {
  Window box;
  Window button;
};

// Events of the box only: the program's own window keeps its events queued.
static Bool IsForBox(Display*, XEvent* event, XPointer windows) {
  const BoxWindows& box = *reinterpret_cast<BoxWindows*>(windows);
  return event->xany.window == box.box || event->xany.window == box.button;
}

// The keys that press a message box's default button or cancel it; with OK
// alone both end the box with IDOK.
static bool IsDismissKey(XKeyEvent& key) {
  KeySym symbol = XLookupKeysym(&key, 0);
  return symbol == XK_Return || symbol == XK_KP_Enter || symbol == XK_space || symbol == XK_Escape;
}

static void ShowBox(Display* display, const char* title, const char* text) {
  int screen = DefaultScreen(display);
  unsigned long black = BlackPixel(display, screen);
  unsigned long white = WhitePixel(display, screen);
  GC gc = DefaultGC(display, screen);
  int length = static_cast<int>(strlen(text));
  int labelLength = static_cast<int>(strlen(ButtonLabel));
  int textWidth = length * 8;
  int labelWidth = labelLength * 8;
  int ascent = 13;
  int descent = 3;
  XFontStruct* font = XQueryFont(display, XGContextFromGC(gc));
  if (font) {
    textWidth = XTextWidth(font, text, length);
    labelWidth = XTextWidth(font, ButtonLabel, labelLength);
    ascent = font->ascent;
    descent = font->descent;
    XFreeFontInfo(nullptr, font, 1);  // one structure, with its metrics
  }
  int buttonWidth = ButtonWidth;
  if (buttonWidth < labelWidth + 2 * ButtonPadding) buttonWidth = labelWidth + 2 * ButtonPadding;
  int buttonHeight = ascent + descent + 2 * ButtonPadding;
  if (buttonHeight < ButtonMinimumHeight) buttonHeight = ButtonMinimumHeight;
  int width = textWidth + 2 * BoxMargin;
  if (width < buttonWidth + 2 * BoxMargin) width = buttonWidth + 2 * BoxMargin;
  if (width < BoxMinimumWidth) width = BoxMinimumWidth;
  int buttonY = 2 * BoxMargin + ascent + descent;
  int height = buttonY + buttonHeight + BoxMargin;
  int labelX = (buttonWidth - labelWidth) / 2;
  int labelY = (buttonHeight - ascent - descent) / 2 + ascent;
  int x = (DisplayWidth(display, screen) - width) / 2;
  int y = (DisplayHeight(display, screen) - height) / 2;

  BoxWindows windows;
  windows.box =
      XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 1, black, white);
  XSelectInput(display, windows.box, ExposureMask | KeyPressMask);
  // A child window with a black border; the server keeps its white face.
  windows.button = XCreateSimpleWindow(display, windows.box, (width - buttonWidth) / 2, buttonY,
                                       static_cast<unsigned>(buttonWidth),
                                       static_cast<unsigned>(buttonHeight), 1, black, white);
  XSelectInput(display, windows.button, ExposureMask | ButtonPressMask | ButtonReleaseMask);
  XStoreName(display, windows.box, title);
  XSizeHints size = {};
  size.flags = PMinSize | PMaxSize;
  size.min_width = size.max_width = width;
  size.min_height = size.max_height = height;
  XSetWMNormalHints(display, windows.box, &size);
  XWMHints wmHints = {};
  wmHints.flags = InputHint;
  wmHints.input = True;
  XSetWMHints(display, windows.box, &wmHints);
  Atom deleteWindow = DeleteWindowAtom();
  XSetWMProtocols(display, windows.box, &deleteWindow, 1);
  XMapSubwindows(display, windows.box);
  XMapRaised(display, windows.box);

  bool focused = false;
  bool buttonHeld = false;  // pressed on the button, not yet released
  for (bool dismissed = false; !dismissed;) {
    XEvent event;
    XIfEvent(display, &event, IsForBox, reinterpret_cast<XPointer>(&windows));
    switch (event.type) {
      case Expose:
        if (event.xexpose.count != 0) break;
        // The first exposure means the box is viewable: Win32 makes a message
        // box the active window, so the keys go to it wherever the pointer is.
        // The trap keeps a window manager that just unmapped it from ending us.
        if (!focused) {
          BeginErrorTrap();
          XSetInputFocus(display, windows.box, RevertToParent, CurrentTime);
          EndErrorTrap();
          focused = true;
        }
        XSetForeground(display, gc, black);
        if (event.xexpose.window == windows.box) {
          XDrawString(display, windows.box, gc, BoxMargin, BoxMargin + ascent, text, length);
        } else {
          XDrawString(display, windows.button, gc, labelX, labelY, ButtonLabel, labelLength);
        }
        break;
      case KeyPress:
        dismissed = IsDismissKey(event.xkey);
        break;
      case ButtonPress:
        if (event.xbutton.button == Button1) buttonHeld = true;
        break;
      case ButtonRelease:
        // As a Win32 button: a left press and release both on the button. X
        // grabs the pointer on the press, so the release comes here wherever
        // it happens.
        if (event.xbutton.button != Button1) break;
        dismissed = buttonHeld && event.xbutton.x >= 0 && event.xbutton.y >= 0 &&
                    event.xbutton.x < buttonWidth && event.xbutton.y < buttonHeight;
        buttonHeld = false;
        break;
      case ClientMessage:
        dismissed = static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow;
        break;
      default:
        break;
    }
  }
  XDestroyWindow(display, windows.box);  // and the button with it
  XFlush(display);
}

int WINAPI MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT) {
  const char* text = lpText ? lpText : "";
  // The box's text as it stands, one line, so scripts can match it.
  fprintf(stderr, "%s\n", text);
  fflush(stderr);
  Display* display = CurrentDisplay();
  if (display) ShowBox(display, lpCaption ? lpCaption : "Error", text);  // Win32's title for none
  return IDOK;
}

// The error box (MessageBoxA): the text goes to standard error, which is all there is without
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

// Where everything of the box goes, measured with the server's default font.
struct BoxLayout {
  int width, height;  // the box
  int x, y;           // the box's corner, centred on the screen
  int buttonWidth, buttonHeight, buttonX, buttonY;
  int labelX, labelY;  // the button's label, in the button
  int textLength, labelLength;
  int ascent;
};

static BoxLayout MeasureBox(Display* display, GC gc, const char* text) {
  int screen = DefaultScreen(display);
  BoxLayout box;
  box.textLength = static_cast<int>(strlen(text));
  box.labelLength = static_cast<int>(strlen(ButtonLabel));
  int textWidth = box.textLength * 8;
  int labelWidth = box.labelLength * 8;
  box.ascent = 13;
  int descent = 3;
  XFontStruct* font = XQueryFont(display, XGContextFromGC(gc));
  if (font) {
    textWidth = XTextWidth(font, text, box.textLength);
    labelWidth = XTextWidth(font, ButtonLabel, box.labelLength);
    box.ascent = font->ascent;
    descent = font->descent;
    XFreeFontInfo(nullptr, font, 1);  // one structure, with its metrics
  }
  box.buttonWidth = ButtonWidth;
  if (box.buttonWidth < labelWidth + 2 * ButtonPadding)
    box.buttonWidth = labelWidth + 2 * ButtonPadding;
  box.buttonHeight = box.ascent + descent + 2 * ButtonPadding;
  if (box.buttonHeight < ButtonMinimumHeight) box.buttonHeight = ButtonMinimumHeight;
  box.width = textWidth + 2 * BoxMargin;
  if (box.width < box.buttonWidth + 2 * BoxMargin) box.width = box.buttonWidth + 2 * BoxMargin;
  if (box.width < BoxMinimumWidth) box.width = BoxMinimumWidth;
  box.buttonX = (box.width - box.buttonWidth) / 2;
  box.buttonY = 2 * BoxMargin + box.ascent + descent;
  box.height = box.buttonY + box.buttonHeight + BoxMargin;
  box.labelX = (box.buttonWidth - labelWidth) / 2;
  box.labelY = (box.buttonHeight - box.ascent - descent) / 2 + box.ascent;
  box.x = (DisplayWidth(display, screen) - box.width) / 2;
  box.y = (DisplayHeight(display, screen) - box.height) / 2;
  return box;
}

// The box and its button, mapped, fixed in size, closable by the window manager.
static BoxWindows CreateBox(Display* display, const BoxLayout& box, const char* title) {
  int screen = DefaultScreen(display);
  unsigned long black = BlackPixel(display, screen);
  unsigned long white = WhitePixel(display, screen);
  BoxWindows windows;
  windows.box = XCreateSimpleWindow(display, RootWindow(display, screen), box.x, box.y,
                                    static_cast<unsigned>(box.width),
                                    static_cast<unsigned>(box.height), 1, black, white);
  XSelectInput(display, windows.box, ExposureMask | KeyPressMask);
  // A child window with a black border; the server keeps its white face.
  windows.button = XCreateSimpleWindow(display, windows.box, box.buttonX, box.buttonY,
                                       static_cast<unsigned>(box.buttonWidth),
                                       static_cast<unsigned>(box.buttonHeight), 1, black, white);
  XSelectInput(display, windows.button, ExposureMask | ButtonPressMask | ButtonReleaseMask);
  XStoreName(display, windows.box, title);
  XSizeHints size = {};
  size.flags = PMinSize | PMaxSize;
  size.min_width = size.max_width = box.width;
  size.min_height = size.max_height = box.height;
  XSetWMNormalHints(display, windows.box, &size);
  XWMHints wmHints = {};
  wmHints.flags = InputHint;
  wmHints.input = True;
  XSetWMHints(display, windows.box, &wmHints);
  Atom deleteWindow = DeleteWindowAtom();
  XSetWMProtocols(display, windows.box, &deleteWindow, 1);
  XMapSubwindows(display, windows.box);
  XMapRaised(display, windows.box);
  return windows;
}

// Draws the box as the server exposes it and waits until it is dismissed.
static void RunBox(Display* display, GC gc, const BoxLayout& box, BoxWindows windows,
                   const char* text) {
  unsigned long black = BlackPixel(display, DefaultScreen(display));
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
          XDrawString(display, windows.box, gc, BoxMargin, BoxMargin + box.ascent, text,
                      box.textLength);
        } else {
          XDrawString(display, windows.button, gc, box.labelX, box.labelY, ButtonLabel,
                      box.labelLength);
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
                    event.xbutton.x < box.buttonWidth && event.xbutton.y < box.buttonHeight;
        buttonHeld = false;
        break;
      case ClientMessage:
        dismissed = static_cast<Atom>(event.xclient.data.l[0]) == DeleteWindowAtom();
        break;
      default:
        break;
    }
  }
}

static void ShowBox(Display* display, const char* title, const char* text) {
  GC gc = DefaultGC(display, DefaultScreen(display));
  const BoxLayout box = MeasureBox(display, gc, text);
  BoxWindows windows = CreateBox(display, box, title);
  RunBox(display, gc, box, windows, text);
  XDestroyWindow(display, windows.box);  // and the button with it
  XFlush(display);
}

void ShowErrorBox(const char* caption, const char* text) {
  // The box's text as it stands, one line, so scripts can match it.
  fprintf(stderr, "%s\n", text);
  fflush(stderr);
  Display* display = CurrentDisplay();
  if (display) ShowBox(display, caption, text);
}

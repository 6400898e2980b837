/* Watches, from a second client, what a window gets drawn (the X DAMAGE
 * extension, one event per drawing request), sends real clicks (XTest), and
 * covers a window with another one. Shared by the end-to-end tests and
 * bench/frame-loop.sh. Positions are screen (root) coordinates.
 *
 * usage:
 *   e2e-watch quiet WINDOW MS X Y   nothing drawn into WINDOW for MS ms, then one
 *                                   click at (X, Y), and a drawing over (X, Y)
 *                                   shows its dot
 *   e2e-watch latency WINDOW N X Y  N clicks 20 ms apart, along rows from (X, Y);
 *                                   prints, per click, the microseconds from the
 *                                   press to the first drawing over its spot
 *                                   after which the dot shows
 *   e2e-watch clicks MS X Y         clicks 20 ms apart for MS ms, along rows from
 *                                   (X, Y); prints how many
 *   e2e-watch cover X Y W H MS [N CX CY]
 *                                   a plain window over that rectangle for MS ms,
 *                                   then gone; with N, first N clicks along rows
 *                                   from (CX, CY), all queued for the window
 *                                   below before the cover goes
 * Exits 0 when what it watched for happened, 1 when not, 2 on a usage or X error. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define ClickInterval 20 /* milliseconds from one press to the next */
#define ClicksPerRow 50  /* then the next row, so no click lands on another's dot */

static Display* Connection;
static int DamageEventBase;

static long long NowMicroseconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

static void Pause(long long microseconds) {
  struct timespec pause = {microseconds / 1000000, (microseconds % 1000000) * 1000};
  nanosleep(&pause, NULL);
}

/* The next event, waiting until the deadline at most; 0 when none came. */
static int NextEventBefore(long long deadline, XEvent* event) {
  while (!XPending(Connection)) {
    long long left = deadline - NowMicroseconds();
    if (left <= 0) return 0;
    struct pollfd connection = {ConnectionNumber(Connection), POLLIN, 0};
    poll(&connection, 1, (int)((left + 999) / 1000));
  }
  XNextEvent(Connection, event);
  return 1;
}

/* Damage areas are in the window's coordinates; this is where it lies on the screen. */
static void WindowOrigin(Window window, int* x, int* y) {
  Window child;
  XTranslateCoordinates(Connection, window, DefaultRootWindow(Connection), 0, 0, x, y, &child);
}

static Damage WatchWindow(Window window) {
  int errorBase;
  if (!XDamageQueryExtension(Connection, &DamageEventBase, &errorBase)) {
    fprintf(stderr, "e2e-watch: the server has no DAMAGE extension\n");
    exit(2);
  }
  Damage damage = XDamageCreate(Connection, window, XDamageReportRawRectangles);
  /* The server reports the whole window once as the damage object is made; the
   * round trip brings that report in, and it is no drawing of the program's. */
  XSync(Connection, False);
  XEvent event;
  while (XPending(Connection)) XNextEvent(Connection, &event);
  return damage;
}

static int IsDamage(const XEvent* event) { return event->type == DamageEventBase + XDamageNotify; }

/* Whether the window shows the white of a dot at window position (x, y). */
static int ShowsDot(Window window, int x, int y) {
  XImage* image = XGetImage(Connection, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  int white = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xFFFFFF;
  XDestroyImage(image);
  return white;
}

/* Waits for a drawing over screen position (x, y) of the window at (ox, oy)
 * after which the window shows the dot there: a drawing of the window's old
 * content does not count. The microseconds it took from start, or -1 after a
 * second. */
static long long WaitForDotDrawn(Window window, int ox, int oy, int x, int y, long long start) {
  long long deadline = start + 1000000;
  XEvent event;
  while (NextEventBefore(deadline, &event)) {
    if (!IsDamage(&event)) continue;
    XRectangle area = ((XDamageNotifyEvent*)&event)->area;
    int left = ox + area.x, top = oy + area.y;
    if (x >= left && x < left + area.width && y >= top && y < top + area.height &&
        ShowsDot(window, x - ox, y - oy))
      return NowMicroseconds() - start;
  }
  return -1;
}

static void Click(int x, int y) {
  XTestFakeMotionEvent(Connection, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(Connection, 1, True, CurrentTime);
  XTestFakeButtonEvent(Connection, 1, False, CurrentTime);
  XFlush(Connection);
}

static int Quiet(Window window, long milliseconds, int x, int y) {
  int ox, oy;
  WindowOrigin(window, &ox, &oy);
  WatchWindow(window);
  long long deadline = NowMicroseconds() + milliseconds * 1000;
  XEvent event;
  int drawn = 0;
  while (NextEventBefore(deadline, &event)) {
    if (!IsDamage(&event)) continue;
    XRectangle area = ((XDamageNotifyEvent*)&event)->area;
    printf("drawn at rest: %dx%d at (%d,%d)\n", area.width, area.height, area.x, area.y);
    ++drawn;
  }
  if (drawn) return 1;
  printf("nothing drawn for %ld ms\n", milliseconds);
  long long start = NowMicroseconds();
  Click(x, y);
  if (WaitForDotDrawn(window, ox, oy, x, y, start) < 0) {
    printf("the click at (%d,%d) was not drawn over within a second\n", x, y);
    return 1;
  }
  printf("the click at (%d,%d) was drawn over\n", x, y);
  return 0;
}

static int Latency(Window window, int count, int x, int y) {
  int ox, oy;
  WindowOrigin(window, &ox, &oy);
  WatchWindow(window);
  int missed = 0;
  for (int i = 0; i < count; ++i) {
    int cx = x + 2 * (i % ClicksPerRow), cy = y + 2 * (i / ClicksPerRow);
    long long start = NowMicroseconds();
    Click(cx, cy);
    long long took = WaitForDotDrawn(window, ox, oy, cx, cy, start);
    if (took < 0)
      ++missed;
    else
      printf("%lld\n", took);
    long long next = start + ClickInterval * 1000 - NowMicroseconds();
    if (next > 0) Pause(next);
  }
  if (missed) fprintf(stderr, "e2e-watch: %d clicks were never drawn over\n", missed);
  return missed ? 1 : 0;
}

static int Clicks(long milliseconds, int x, int y) {
  long long start = NowMicroseconds();
  int count = 0;
  for (long long at = start; at < start + milliseconds * 1000; at += ClickInterval * 1000) {
    long long wait = at - NowMicroseconds();
    if (wait > 0) Pause(wait);
    Click(x + 2 * (count % ClicksPerRow), y + 2 * (count / ClicksPerRow));
    ++count;
  }
  XSync(Connection, False);
  printf("%d\n", count);
  return 0;
}

static int Cover(int x, int y, int width, int height, long milliseconds, int clicks, int cx,
                 int cy) {
  int screen = DefaultScreen(Connection);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = 0xFF00FF; /* a colour the program never draws */
  attributes.event_mask = ExposureMask;
  Window cover = XCreateWindow(Connection, RootWindow(Connection, screen), x, y, (unsigned)width,
                               (unsigned)height, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(Connection, cover);
  XEvent event;
  long long deadline = NowMicroseconds() + 5000000;
  while (NextEventBefore(deadline, &event) && event.type != Expose) {
  }
  XSync(Connection, False);
  for (int i = 0; i < clicks; ++i) Click(cx + 2 * (i % ClicksPerRow), cy + 2 * (i / ClicksPerRow));
  /* The server has handled every click, so their events wait for the window
   * below ahead of the Expose that the cover's going makes. */
  XSync(Connection, False);
  Pause(milliseconds * 1000);
  XDestroyWindow(Connection, cover);
  XSync(Connection, False);
  return 0;
}

static long Number(const char* text) {
  char* end;
  long value = strtol(text, &end, 0);
  if (*text == '\0' || *end != '\0') {
    fprintf(stderr, "e2e-watch: not a number: %s\n", text);
    exit(2);
  }
  return value;
}

int main(int argc, char** argv) {
  Connection = XOpenDisplay(NULL);
  if (!Connection) {
    fprintf(stderr, "e2e-watch: cannot open the display\n");
    return 2;
  }
  setvbuf(stdout, NULL, _IOLBF, 0);
  const char* mode = argc > 1 ? argv[1] : "";
  if (strcmp(mode, "quiet") == 0 && argc == 6)
    return Quiet((Window)Number(argv[2]), Number(argv[3]), (int)Number(argv[4]),
                 (int)Number(argv[5]));
  if (strcmp(mode, "latency") == 0 && argc == 6)
    return Latency((Window)Number(argv[2]), (int)Number(argv[3]), (int)Number(argv[4]),
                   (int)Number(argv[5]));
  if (strcmp(mode, "clicks") == 0 && argc == 5)
    return Clicks(Number(argv[2]), (int)Number(argv[3]), (int)Number(argv[4]));
  if (strcmp(mode, "cover") == 0 && (argc == 7 || argc == 10))
    return Cover((int)Number(argv[2]), (int)Number(argv[3]), (int)Number(argv[4]),
                 (int)Number(argv[5]), Number(argv[6]), argc == 10 ? (int)Number(argv[7]) : 0,
                 argc == 10 ? (int)Number(argv[8]) : 0, argc == 10 ? (int)Number(argv[9]) : 0);
  fprintf(stderr,
          "usage: e2e-watch quiet WINDOW MS X Y | latency WINDOW N X Y | clicks MS X Y |"
          " cover X Y W H MS [N CX CY]\n");
  return 2;
}

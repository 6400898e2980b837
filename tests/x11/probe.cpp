// x11-probe: drives the X11 layer with the shell's own start-up, frame loop
// and shutdown (shell/window.cpp, built for the probe with recorded_calls.h),
// and the shell's own procedure behind one that prints every message, so that
// the scripts beside it can check what a virtual display shows and which
// messages arrive.
// One mode per command line:
//   messages          the program's course: start-up, frame loop, shutdown
//   quit-order GO     as messages, but posts the quit message once GO exists
//   present PPM       known pattern presented; PPM gets the expected picture
//   present-on GO     once GO exists, a dot drawn and presented, with a line
//                     before the call and one after it returns
//   startup           the start-up alone, with its error box when it fails
//   no-display        the start-up without a display, then the quit message alone
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/win32.h"
#include "render/surface.h"
#include "shell/window.h"
#include "shell/wndproc.h"
#include "tests/support/packed_position.h"

static int ProcedureDepth;
static bool Dispatching;

static const char* NameOf(UINT message) {
  switch (message) {
    case WM_CREATE:
      return "WM_CREATE";
    case WM_DESTROY:
      return "WM_DESTROY";
    case WM_CLOSE:
      return "WM_CLOSE";
    case WM_SHOWWINDOW:
      return "WM_SHOWWINDOW";
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_LBUTTONDOWN:
      return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
      return "WM_LBUTTONUP";
    default:
      return nullptr;
  }
}

// Prints each message as it arrives: "dispatched" when DispatchMessageA brought
// it, "sent" when the layer called the procedure from inside another call;
// then hands it to the shell's own procedure, whose answer it gives. So the
// editor sees the scripts' presses too; the scripts that compare the screen
// with a pattern press no button before they look.
static LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++ProcedureDepth;
  const char* origin = Dispatching && ProcedureDepth == 1 ? "dispatched" : "sent";
  const char* name = NameOf(message);
  if (name) {
    printf("%s %s wParam=0x%lx lParam=0x%08lx\n", origin, name, static_cast<unsigned long>(wParam),
           static_cast<unsigned long>(lParam));
  } else {
    printf("%s 0x%04x wParam=0x%lx lParam=0x%08lx\n", origin, message,
           static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
  }
  fflush(stdout);
  if (hwnd != MainWindow && MainWindow != nullptr) printf("wrong window handle\n");
  LRESULT result = WindowProc(hwnd, message, wParam, lParam);
  --ProcedureDepth;
  return result;
}

// The shell's calls (recorded_calls.h), each answer printed on its way back.
HWND WINAPI RecordedCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                    DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                    HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                                    LPVOID lpParam) {
  HWND window = CreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth,
                                nHeight, hWndParent, hMenu, hInstance, lpParam);
  printf("CreateWindowExA %s\n", window ? "window" : "null");
  fflush(stdout);
  return window;
}

HDC WINAPI RecordedGetDC(HWND hWnd) {
  HDC dc = GetDC(hWnd);
  printf("GetDC %s\n", dc ? "dc" : "null");
  fflush(stdout);
  return dc;
}

BOOL WINAPI RecordedShowWindow(HWND hWnd, int nCmdShow) {
  BOOL wasVisible = ShowWindow(hWnd, nCmdShow);
  printf("ShowWindow %d\n", wasVisible);
  fflush(stdout);
  return wasVisible;
}

int WINAPI RecordedMessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  int pressed = MessageBoxA(hWnd, lpText, lpCaption, uType);
  printf("MessageBoxA=%d\n", pressed);
  fflush(stdout);
  return pressed;
}

LRESULT WINAPI RecordedDispatchMessageA(const MSG* lpMsg) {
  Dispatching = true;
  LRESULT result = DispatchMessageA(lpMsg);
  Dispatching = false;
  return result;
}

int WINAPI RecordedReleaseDC(HWND hWnd, HDC hDC) {
  int released = ReleaseDC(hWnd, hDC);
  printf("ReleaseDC=%d\n", released);
  fflush(stdout);
  return released;
}

BOOL WINAPI RecordedDestroyWindow(HWND hWnd) {
  BOOL destroyed = DestroyWindow(hWnd);
  printf("DestroyWindow=%d\n", destroyed);
  fflush(stdout);
  return destroyed;
}

// The shell's own presentation of the whole Surface, to see what it answers.
static int Present() { return PresentSurface(WindowDC); }

// After the shutdown's own calls, the window is gone whichever way the program
// ended: presenting to it and destroying it again fail quietly.
[[noreturn]] void WINAPI RecordedExitProcess(UINT uExitCode) {
  printf("StretchDIBits=%d\n", Present());
  printf("DestroyWindow again=%d\n", DestroyWindow(MainWindow));
  fflush(stdout);
  ExitProcess(uExitCode);
}

// The entry point's start: a failed start-up, its box dismissed, ends the
// process with the shell's exit code for it.
static void StartUp() {
  if (!Startup()) Shutdown(StartupFailedExitCode);
}

static void PrintQuit() {
  printf("quit wParam=%lu\n", static_cast<unsigned long>(MessageRecord.wParam));
  fflush(stdout);
}

// The program's frame loop and shutdown, the quit message's code in between.
[[noreturn]] static void RunToTheEnd() {
  RunFrameLoop();
  PrintQuit();
  Shutdown(static_cast<UINT>(MessageRecord.wParam));
}

// Pixel words with every colour bit in play and bits 24-31 set too, which the
// screen must not show.
static uint32_t PatternAt(uint32_t x, uint32_t y) {
  uint32_t h = x * 2654435761u ^ (y + 0x9E37u) * 40503u;
  return h ^ (h >> 13) ^ (x << 16) ^ (y << 3);
}

// Recorded as written, as every writer of the surface does: the presentation
// sends only what the record holds and what the server asked for.
static void FillPatternRows(int first, int end) {
  for (int y = first; y < end; ++y)
    for (int x = 0; x < SurfaceWidth; ++x) Surface[y * SurfaceWidth + x] = PatternAt(x, y);
  MarkWritten(0, first, SurfaceWidth, end);
}

static bool PatternRowsIntact(int first, int end) {
  for (int y = first; y < end; ++y)
    for (int x = 0; x < SurfaceWidth; ++x)
      if (Surface[y * SurfaceWidth + x] != PatternAt(x, y)) return false;
  return true;
}

// The expected picture, from the pattern itself rather than from the Surface.
static bool WriteExpectedPicture(const char* path) {
  FILE* file = fopen(path, "wb");
  if (!file) return false;
  fprintf(file, "P6\n%d %d\n255\n", SurfaceWidth, SurfaceHeight);
  static unsigned char row[SurfaceWidth * 3];
  for (int y = 0; y < SurfaceHeight; ++y) {
    for (int x = 0; x < SurfaceWidth; ++x) {
      PixelToRGB(PatternAt(x, y), &row[x * 3]);
    }
    fwrite(row, 1, sizeof row, file);
  }
  return fclose(file) == 0;
}

// The System V segment this process created: marked for removal ("removed")
// or still kept ("kept"), and how many processes have it attached (the server
// too, once it has accepted it); or no segment ("none").
static void PrintOwnSegment() {
  FILE* segments = fopen("/proc/sysvipc/shm", "r");
  if (!segments) return;
  bool found = false;
  char line[512];
  while (fgets(line, sizeof line, segments)) {
    long key, id, creator, lastUser, attached;
    unsigned long permissions, size;
    if (sscanf(line, "%ld %ld %lo %lu %ld %ld %ld", &key, &id, &permissions, &size, &creator,
               &lastUser, &attached) != 7 ||
        creator != getpid())
      continue;
    found = true;
    printf(" segment=%s attached=%ld", permissions & 01000 ? "removed" : "kept",
           attached);  // SHM_DEST
  }
  if (!found) printf(" segment=none");
  fclose(segments);
}

// How the Surface's pages are mapped now: a System V segment ("shared-" and
// the segment's state) or the process's own memory ("plain-").
static void PrintSurfaceMapping() {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (!maps) return;
  const char* kind = "plain";
  char line[512];
  uintptr_t surface = reinterpret_cast<uintptr_t>(Surface);
  while (fgets(line, sizeof line, maps)) {
    unsigned long start = 0, end = 0;
    if (sscanf(line, "%lx-%lx", &start, &end) != 2) continue;
    if (surface < start || surface >= end) continue;
    kind = strstr(line, "/SYSV") ? "shared" : "plain";
    if (surface + sizeof Surface > end) kind = "split";
  }
  fclose(maps);
  printf("mapping=%s", kind);
  PrintOwnSegment();
  printf("\n");
}

// Every call but the program's own is refused: other places, sizes, bits,
// headers, colour use, raster operation or device context.
static void PrintRefusedCalls() {
  struct Call {
    int xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight;
    const void* bits;
    LONG height;
    WORD bitCount;
    DWORD compression;
    UINT usage;
    DWORD rop;
    bool otherDC;
  };
  const int W = SurfaceWidth, H = SurfaceHeight;
  const Call calls[] = {
      {1, 0, W, H, 0, 0, W, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 1, W, H, 0, 0, W, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W - 1, H, 0, 0, W, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H - 1, 0, 0, W, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 1, 0, W, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 1, W, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W / 2, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W, H / 2, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W, H, Surface + W, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W, H, nullptr, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W, H, Surface, H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W, H, Surface, -H, 24, BI_RGB, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W, H, Surface, -H, 32, 3, DIB_RGB_COLORS, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W, H, Surface, -H, 32, BI_RGB, 1, SRCCOPY, false},
      {0, 0, W, H, 0, 0, W, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, 0x00EE0086, false},
      {0, 0, W, H, 0, 0, W, H, Surface, -H, 32, BI_RGB, DIB_RGB_COLORS, SRCCOPY, true},
  };
  int refused = 0;
  for (const Call& call : calls) {
    BITMAPINFO info = {};
    memcpy(&info.bmiHeader, &SurfaceHeader, sizeof info.bmiHeader);
    info.bmiHeader.biHeight = call.height;
    info.bmiHeader.biBitCount = call.bitCount;
    info.bmiHeader.biCompression = call.compression;
    HDC dc = call.otherDC ? reinterpret_cast<HDC>(&info) : WindowDC;
    if (StretchDIBits(dc, call.xDest, call.yDest, call.destWidth, call.destHeight, call.xSrc,
                      call.ySrc, call.srcWidth, call.srcHeight, call.bits, &info, call.usage,
                      call.rop) == 0)
      ++refused;
  }
  printf("refused %d of %d other calls\n", refused,
         static_cast<int>(sizeof calls / sizeof calls[0]));
}

[[noreturn]] static void PresentPattern(const char* expectedPath) {
  StartUp();
  PrintRefusedCalls();
  // Half drawn before the first presentation, which must carry it over into
  // whatever memory the presentation then shows from; half drawn after.
  FillPatternRows(0, SurfaceHeight / 2);
  printf("StretchDIBits first=%d\n", Present());
  printf("drawn before intact=%s\n", PatternRowsIntact(0, SurfaceHeight / 2) ? "yes" : "no");
  FillPatternRows(SurfaceHeight / 2, SurfaceHeight);
  printf("StretchDIBits second=%d\n", Present());
  PrintSurfaceMapping();
  if (!WriteExpectedPicture(expectedPath)) Shutdown(1);
  printf("ready\n");
  fflush(stdout);
  RunToTheEnd();
}

// Waits until the script has queued its input, then peeks one message into the
// layer's own queue and posts the quit message: both the peeked message and
// the events still in the X queue must come before it.
[[noreturn]] static void QuitAfterQueued(const char* goPath) {
  StartUp();
  Present();
  for (int waited = 0; access(goPath, F_OK) != 0; waited += 10) {
    if (waited > 20000) Shutdown(1);
    Sleep(10);
  }
  MSG message = {};
  BOOL waiting = PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  printf("peeked %d %s\n", waiting, waiting ? NameOf(message.message) : "-");
  PostQuitMessage(5);
  RunToTheEnd();
}

// The presentation returns only once the server has read the pixels: the
// script stops the server, makes GO, and sees "presenting" but no
// "presented" until it lets the server go on.
[[noreturn]] static void PresentOnGo(const char* goPath) {
  StartUp();
  Present();
  printf("ready\n");
  fflush(stdout);
  for (int waited = 0; access(goPath, F_OK) != 0; waited += 10) {
    if (waited > 20000) Shutdown(1);
    Sleep(10);
  }
  PlotMarker(Pack(640, 512));
  printf("presenting\n");
  fflush(stdout);
  printf("presented=%d\n", Present());
  fflush(stdout);
  RunToTheEnd();
}

// Without a display the start-up fails, and the queue still answers.
[[noreturn]] static void NoDisplay() {
  if (Startup()) printf("Startup succeeded\n");
  MSG message = {};
  printf("PeekMessageA before=%d\n", PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  PostQuitMessage(3);
  BOOL peeked = PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  printf("PeekMessageA=%d message=0x%04x wParam=%lu\n", peeked, message.message,
         static_cast<unsigned long>(message.wParam));
  message = MSG{};
  BOOL got = GetMessageA(&message, nullptr, 0, 0);
  printf("GetMessageA=%d message=0x%04x wParam=%lu\n", got, message.message,
         static_cast<unsigned long>(message.wParam));
  printf("PeekMessageA after=%d\n", PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  fflush(stdout);
  Shutdown(StartupFailedExitCode);
}

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  WindowClass.lpfnWndProc = RecordingProc;
  if (strcmp(mode, "messages") == 0) {
    StartUp();
    RunToTheEnd();
  }
  if (strcmp(mode, "quit-order") == 0 && argc > 2) QuitAfterQueued(argv[2]);
  if (strcmp(mode, "present") == 0 && argc > 2) PresentPattern(argv[2]);
  if (strcmp(mode, "present-on") == 0 && argc > 2) PresentOnGo(argv[2]);
  if (strcmp(mode, "startup") == 0) {
    StartUp();
    Shutdown(0);
  }
  if (strcmp(mode, "no-display") == 0) NoDisplay();
  fprintf(stderr,
          "usage: x11-probe messages|quit-order GO|present PPM|present-on GO|startup|no-display\n");
  return 2;
}

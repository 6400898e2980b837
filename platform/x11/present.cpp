// StretchDIBits for the one call the program makes: the whole Surface, 1:1, onto
// the window. The X server reads the pixels where they lie. Through MIT-SHM, the
// Surface's own pages become a shared segment; without it (no extension, a
// remote display, a refused attach) an XImage points at the Surface and Xlib
// writes it to the connection. Either way a round trip follows, so the server
// has finished reading before the next message can draw.
//
// The program presents the whole surface on every pass, as it must on Windows,
// but sending 5 MB to the server every 2 ms would be nearly all the cost of a
// window at rest. So this is the one file of the layer that reaches into the
// drawing core: besides laying the segment over Surface's pages, it reads the
// core's record of what was written since the last presentation and sends just
// that, together with whatever the server asked to have redrawn (Expose). A
// pass after which nothing changed sends nothing at all, and the window still
// always shows the whole surface.
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "platform/x11/layer.h"
#include "render/surface.h"

static XImage* Image;
static XShmSegmentInfo Segment;
static bool Shared;
static SurfaceArea Exposed = NoSurfaceArea;  // asked for by the server, not yet sent

constexpr size_t SurfaceBytes = sizeof Surface;
static_assert(SurfaceBytes % SurfaceAlignment == 0, "the segment covers whole pages");

// A segment id means something only on the server's own machine; over a
// network the server would attach some other segment of that number, or none.
static bool ConnectedLocally(Display* display) {
  sockaddr_storage address;
  socklen_t length = sizeof address;
  if (getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return false;
  return address.ss_family == AF_UNIX;
}

// Makes the Surface's pages a shared segment with their current contents, and
// has the server attach it.
static bool ShareSurface(Display* display) {
  if (!XShmQueryExtension(display) || !ConnectedLocally(display)) return false;
  int id = shmget(IPC_PRIVATE, SurfaceBytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* copy = shmat(id, nullptr, 0);
  // Marked for removal while attached, the segment goes when the last process
  // using it detaches or ends, however it ends, so it cannot outlive us. Linux
  // still lets a marked segment be attached, by us below and by the server.
  shmctl(id, IPC_RMID, nullptr);
  if (copy == reinterpret_cast<void*>(-1)) return false;
  memcpy(copy, Surface, SurfaceBytes);  // what was drawn before the first presentation
  // Linux: SHM_REMAP replaces the pages already mapped at that address, so the
  // Surface keeps its address and now lies in the segment.
  bool remapped = shmat(id, Surface, SHM_REMAP) == static_cast<void*>(Surface);
  shmdt(copy);
  if (!remapped) return false;
  Segment.shmid = id;
  Segment.shmaddr = reinterpret_cast<char*>(Surface);
  Segment.readOnly = True;
  int screen = DefaultScreen(display);
  Image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                          ZPixmap, Segment.shmaddr, &Segment, SurfaceWidth, SurfaceHeight);
  if (!Image) return false;
  BeginErrorTrap();
  XShmAttach(display, &Segment);
  int error = EndErrorTrap();
  if (error == 0 && Image->bytes_per_line == SurfaceWidth * 4) return true;
  // Refused: the Surface stays in the segment, which is ours alone now, and the
  // fallback shows it from there.
  if (error == 0) XShmDetach(display, &Segment);
  Image->data = nullptr;  // the pixels are the Surface, not Xlib's to free
  XDestroyImage(Image);
  Image = nullptr;
  return false;
}

static bool PointImageAtSurface(Display* display) {
  int screen = DefaultScreen(display);
  Image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                       ZPixmap, 0, reinterpret_cast<char*>(Surface), SurfaceWidth, SurfaceHeight,
                       32, SurfaceWidth * 4);
  if (!Image) return false;
  // Surface words lie in memory as x86 stores them; for a server of the other
  // byte order Xlib swaps them as it writes the request.
  Image->byte_order = LSBFirst;
  return true;
}

void RedrawArea(int x, int y, int width, int height) {
  // Parts of a window larger than the surface have nothing of it to show.
  const int32_t left = std::max(x, 0), top = std::max(y, 0);
  const int32_t right = std::min(x + width, SurfaceWidth);
  const int32_t bottom = std::min(y + height, SurfaceHeight);
  if (left >= right || top >= bottom) return;
  Exposed = JoinAreas(Exposed, {left, top, right, bottom});
}

static Bool IsExposeOrDestroy(Display*, XEvent* event, XPointer window) {
  return event->xany.window == *reinterpret_cast<Window*>(window) &&
         (event->type == Expose || event->type == DestroyNotify);
}

// Every Expose already queued for the window, wherever it stands in the queue:
// the message queue reads events only as the program asks for messages, one
// message a pass, so an Expose behind a burst of input would otherwise wait a
// pass for every event before it, and the screen would show what covered the
// window all that time. A DestroyNotify found on the way goes back to the head
// of the queue, so the next look for a message ends the window before any
// input queued for it, as Win32 drops a destroyed window's messages. With
// nothing read and waiting, there is nothing to search, and nothing is read
// here: the next look for a message reads what has come, and an Expose at the
// head of the queue is handled there at once, so a window at rest costs no
// more than before.
static void TakeQueuedExposes(Display* display) {
  if (XEventsQueued(display, QueuedAlready) == 0) return;
  Window window = LiveWindow();
  XEvent event;
  while (XCheckIfEvent(display, &event, IsExposeOrDestroy, reinterpret_cast<XPointer>(&window))) {
    if (event.type == DestroyNotify) {
      XPutBackEvent(display, &event);
      return;
    }
    RedrawArea(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
  }
}

// What this presentation must send: what was drawn and what was exposed, as one
// rectangle; all of it the first time.
static SurfaceArea AreaToSend(bool first) {
  SurfaceArea area = JoinAreas(TakeWrittenArea(), Exposed);
  if (first) area = {0, 0, SurfaceWidth, SurfaceHeight};
  Exposed = NoSurfaceArea;
  return area;
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (!IsWholeSurfaceCall(hdc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight,
                          lpBits, lpbmi, iUsage, rop))
    return 0;
  Display* display = CurrentDisplay();
  const bool first = !Image;
  if (first) {
    Shared = ShareSurface(display);
    if (!Shared && !PointImageAtSurface(display)) return 0;
  }
  TakeQueuedExposes(display);
  const SurfaceArea area = AreaToSend(first);
  if (area.Left >= area.Right || area.Top >= area.Bottom) return SurfaceHeight;
  const unsigned width = unsigned(area.Right - area.Left);
  const unsigned height = unsigned(area.Bottom - area.Top);
  if (Shared) {
    XShmPutImage(display, LiveWindow(), WindowGC(), Image, area.Left, area.Top, area.Left, area.Top,
                 width, height, False);
  } else {
    XPutImage(display, LiveWindow(), WindowGC(), Image, area.Left, area.Top, area.Left, area.Top,
              width, height);
  }
  // The server reads the pixels while it handles the request; once it has
  // answered the round trip it has read them all, so the next message may draw.
  XSync(display, False);
  return SurfaceHeight;
}

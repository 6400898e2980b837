// The presentation's X half: the area platform/shared/presentation.cpp chooses
// goes to the window, and the X server reads the pixels where they lie.
// Through MIT-SHM, the Surface's own pages become a shared segment; without it
// (no extension, a remote display, a refused attach) an XImage points at the
// Surface and Xlib writes it to the connection. Either way a round trip
// follows, so the server has finished reading before the next message can
// draw. Laying the segment over the Surface's pages is why this file includes
// render/surface.h.
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/x11/layer.h"
#include "render/surface.h"

static XImage* Image;
static XShmSegmentInfo Segment;
static bool Shared;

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

// The first presentation lays the segment over the Surface, or points an
// image at it; then the server's requests to redraw already queued are taken,
// so that this presentation answers them too.
bool PreparePresentation() {
  Display* display = CurrentDisplay();
  if (!Image) {
    Shared = ShareSurface(display);
    if (!Shared && !PointImageAtSurface(display)) return false;
  }
  TakeQueuedRedrawRequests();
  return true;
}

void PresentArea(const SurfaceArea& area) {
  Display* display = CurrentDisplay();
  const unsigned width = unsigned(area.Right - area.Left);
  const unsigned height = unsigned(area.Bottom - area.Top);
  if (Shared) {
    XShmPutImage(display, LiveXWindow(), WindowGC(), Image, area.Left, area.Top, area.Left,
                 area.Top, width, height, False);
  } else {
    XPutImage(display, LiveXWindow(), WindowGC(), Image, area.Left, area.Top, area.Left, area.Top,
              width, height);
  }
  // The server reads the pixels while it handles the request; once it has
  // answered the round trip it has read them all, so the next message may draw.
  XSync(display, False);
}

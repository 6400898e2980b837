// The presentation's Wayland half: the area platform/shared/presentation.cpp
// chooses is copied into a wl_shm buffer of the compositor's XRGB8888, which
// is the Surface's own word, and the buffer is committed. Two buffers take
// turns, so that the Surface is never what the compositor reads: it reads a
// copy of a whole presentation, and the next message may draw at once. A
// buffer the compositor still holds is waited for, never written. Copying the
// Surface's words is why this file includes render/surface.h.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "platform/wayland/layer.h"
#include "render/surface.h"

struct Buffer {
  wl_buffer* buffer;
  uint32_t* pixels;
  bool held;           // committed, not yet released by the compositor
  SurfaceArea behind;  // what changed in the Surface since this buffer last had it
};
static Buffer Buffers[2];
static int Next;
static wl_shm_pool* Pool;
static void* Memory;
static size_t MemoryBytes;
static int Width, Height;  // the buffers'

static void Release(void* data, wl_buffer*) { static_cast<Buffer*>(data)->held = false; }
static const wl_buffer_listener BufferListener = {Release};

void DropBuffers() {
  for (Buffer& buffer : Buffers) {
    if (buffer.buffer) wl_buffer_destroy(buffer.buffer);
    buffer = Buffer{};
  }
  if (Pool) wl_shm_pool_destroy(Pool);
  if (Memory) munmap(Memory, MemoryBytes);
  Pool = nullptr;
  Memory = nullptr;
}

// Two buffers of the window's size in one pool, their padding black, each
// behind the Surface by all of it.
static bool MakeBuffers() {
  Width = BufferWidth();
  Height = BufferHeight();
  const size_t bytes = size_t(Width) * Height * 4;
  MemoryBytes = 2 * bytes;
  int fd = memfd_create("bezier-surface", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, off_t(MemoryBytes)) != 0) {
    close(fd);
    return false;
  }
  Memory = mmap(nullptr, MemoryBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (Memory == MAP_FAILED) {
    Memory = nullptr;
    close(fd);
    return false;
  }
  Pool = wl_shm_create_pool(Globals().shm, fd, int32_t(MemoryBytes));
  close(fd);  // the pool keeps the memory
  for (int i = 0; i < 2; ++i) {
    Buffer& buffer = Buffers[i];
    buffer.buffer = wl_shm_pool_create_buffer(Pool, int32_t(i * bytes), Width, Height, Width * 4,
                                              WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(buffer.buffer, &BufferListener, &buffer);
    buffer.pixels = reinterpret_cast<uint32_t*>(static_cast<char*>(Memory) + i * bytes);
    buffer.held = false;
    buffer.behind = {0, 0, SurfaceWidth, SurfaceHeight};
  }
  return true;
}

bool WaylandPreparePresentation() {
  if (!LiveSurface()) return false;
  if (!Memory && !MakeBuffers()) return false;
  return true;
}

static void CopyArea(Buffer& buffer, const SurfaceArea& area) {
  const size_t rowBytes = size_t(area.Right - area.Left) * 4;
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    memcpy(buffer.pixels + size_t(y) * Width + area.Left,
           &Surface[size_t(y) * SurfaceWidth + area.Left], rowBytes);
}

void WaylandPresentArea(const SurfaceArea& area) {
  for (Buffer& buffer : Buffers) buffer.behind = JoinAreas(buffer.behind, area);
  // Both buffers held: the compositor still reads the older one. A scale
  // change heard while waiting drops both, and the new ones are made here.
  while (Buffers[Next].held) DispatchWaiting();
  if (!WaylandPreparePresentation()) return;
  Buffer& buffer = Buffers[Next];
  CopyArea(buffer, buffer.behind);
  const SurfaceArea& sent = buffer.behind;
  wl_surface* surface = LiveSurface();
  wl_surface_attach(surface, buffer.buffer, 0, 0);
  if (Globals().compositorVersion >= 4)
    wl_surface_damage_buffer(surface, sent.Left, sent.Top, sent.Right - sent.Left,
                             sent.Bottom - sent.Top);
  else
    wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(surface);
  buffer.held = true;
  buffer.behind = NoSurfaceArea;
  Next = 1 - Next;
  // Once the compositor has answered, it has taken the commit: what the
  // window shows is this presentation, whole.
  RoundTrip();
}

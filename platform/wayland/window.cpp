// The one window as an xdg toplevel of a size that cannot change, decorated
// by the compositor where it offers that, and shown 1:1 in device pixels at
// the scale of its output: at a whole scale s through the buffer scale, as a
// surface of 1280 / s x 1024 / s; at a fractional one through a viewport, as
// a surface of whole logical pixels rounded up, onto a buffer padded below and
// to the right so that no row or column of the picture is cut. The rules
// every layer keeps for the window are in platform/shared/window.cpp.
#include <poll.h>

#include <cmath>
#include <ctime>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland/layer.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// The desktop entry's name, which a compositor matches the window with.
static const char AppId[] = "bezier";
constexpr int ConfigureWaitMilliseconds = 5000;
// A corner of a device pixel arrives in wl_fixed, 1/256 of a logical pixel,
// rounded to the nearest: at a fractional scale up to 1/512 short of it.
constexpr double CornerTolerance = 1.0 / 512;

static wl_surface* Surface;
static xdg_surface* ShellSurface;
static xdg_toplevel* Toplevel;
static zxdg_toplevel_decoration_v1* Decoration;
static wp_viewport* Viewport;
static wp_fractional_scale_v1* FractionalScale;
// The outputs the surface is on, in the order it entered them: it takes the
// scale of the last one it entered and is still on; on none (hidden), that of
// the one it left last.
constexpr int MostEnteredOutputs = 16;
static wl_output* EnteredOutputs[MostEnteredOutputs];
static int EnteredCount;
static wl_output* LeftLast;
static uint32_t PreferredScale120;  // wp_fractional_scale_v1's, in 120ths; 0 until told
static bool Configured;
static int ClientWidth;
static int ClientHeight;

struct Layout {
  int bufferWidth, bufferHeight;    // pixels
  int logicalWidth, logicalHeight;  // the surface's size on the compositor
  int bufferScale;                  // wl_surface.set_buffer_scale
  bool viewport;                    // the viewport sets the logical size
};
static Layout Current;

wl_surface* LiveSurface() { return Surface; }
int BufferWidth() { return Current.bufferWidth; }
int BufferHeight() { return Current.bufferHeight; }

int DevicePixelX(wl_fixed_t x) {
  return int(std::floor((wl_fixed_to_double(x) + CornerTolerance) * Current.bufferWidth /
                        Current.logicalWidth));
}
int DevicePixelY(wl_fixed_t y) {
  return int(std::floor((wl_fixed_to_double(y) + CornerTolerance) * Current.bufferHeight /
                        Current.logicalHeight));
}

bool OnClientArea(int x, int y) { return x >= 0 && y >= 0 && x < ClientWidth && y < ClientHeight; }

static double SurfaceScale() {
  if (Globals().fractionalScale && PreferredScale120 > 0) return PreferredScale120 / 120.0;
  if (EnteredCount > 0) return OutputScale(EnteredOutputs[EnteredCount - 1]);
  return OutputScale(LeftLast ? LeftLast : FirstOutput());
}

int CursorScale() { return int(std::ceil(SurfaceScale() - 1e-9)); }

// Where the compositor cannot be told a scale that shows the picture 1:1
// (no viewporter at a fractional scale), or cannot show it 1:1 (a window at
// whole logical positions, without wp_fractional_scale_v1), the buffer is the
// surface and the compositor scales it, as it scales X11 clients.
static bool ExactAtFractionalScales() {
  return Globals().viewporter && (Globals().fractionalScale || !Globals().wholeLogicalPositions);
}

static Layout LayoutAt(double scale) {
  Layout layout = {ClientWidth, ClientHeight, ClientWidth, ClientHeight, 1, false};
  int whole = int(std::lround(scale));
  if (std::fabs(scale - whole) < 1e-9 && whole >= 1 && ClientWidth % whole == 0 &&
      ClientHeight % whole == 0) {
    layout.logicalWidth = ClientWidth / whole;
    layout.logicalHeight = ClientHeight / whole;
    layout.bufferScale = whole;
  } else if (ExactAtFractionalScales() && scale > 0) {
    layout.logicalWidth = int(std::ceil(ClientWidth / scale - 1e-9));
    layout.logicalHeight = int(std::ceil(ClientHeight / scale - 1e-9));
    layout.bufferWidth = int(std::lround(layout.logicalWidth * scale));
    layout.bufferHeight = int(std::lround(layout.logicalHeight * scale));
    if (layout.bufferWidth < ClientWidth) layout.bufferWidth = ClientWidth;
    if (layout.bufferHeight < ClientHeight) layout.bufferHeight = ClientHeight;
    layout.viewport = true;
  }
  return layout;
}

static void ApplyLayout(const Layout& layout) {
  Current = layout;
  wl_surface_set_buffer_scale(Surface, layout.bufferScale);
  if (Viewport) {
    if (layout.viewport)
      wp_viewport_set_destination(Viewport, layout.logicalWidth, layout.logicalHeight);
    else
      wp_viewport_set_destination(Viewport, -1, -1);
  }
  if (HasFrame()) {
    SetFrameContentSize(layout.logicalWidth, layout.logicalHeight);
    return;
  }
  xdg_toplevel_set_min_size(Toplevel, layout.logicalWidth, layout.logicalHeight);
  xdg_toplevel_set_max_size(Toplevel, layout.logicalWidth, layout.logicalHeight);
}

void FrameConfigured() { Configured = true; }

void ScaleMayHaveChanged() {
  if (!Surface) return;
  Layout layout = LayoutAt(SurfaceScale());
  if (layout.bufferWidth == Current.bufferWidth && layout.bufferHeight == Current.bufferHeight &&
      layout.logicalWidth == Current.logicalWidth &&
      layout.logicalHeight == Current.logicalHeight && layout.bufferScale == Current.bufferScale)
    return;
  ApplyLayout(layout);
  DropBuffers();
  SetCursorImage();
  // The picture is drawn again at the new size by the next presentation.
  AskToRedraw(0, 0, ClientWidth, ClientHeight);
}

static void Forget(wl_output* output) {
  for (int i = 0; i < EnteredCount; ++i) {
    if (EnteredOutputs[i] != output) continue;
    for (--EnteredCount; i < EnteredCount; ++i) EnteredOutputs[i] = EnteredOutputs[i + 1];
    return;
  }
}
static void Enter(void*, wl_surface*, wl_output* output) {
  Forget(output);  // entered again: now the last entered
  if (EnteredCount < MostEnteredOutputs) EnteredOutputs[EnteredCount++] = output;
  ScaleMayHaveChanged();
}
static void Leave(void*, wl_surface*, wl_output* output) {
  Forget(output);
  LeftLast = output;
  ScaleMayHaveChanged();
}
static const wl_surface_listener SurfaceListener = {Enter, Leave};

static void PreferredScale(void*, wp_fractional_scale_v1*, uint32_t scale) {
  PreferredScale120 = scale;
  ScaleMayHaveChanged();
}
static const wp_fractional_scale_v1_listener FractionalListener = {PreferredScale};

static void ConfigureSurface(void*, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  Configured = true;
}
static const xdg_surface_listener ShellSurfaceListener = {ConfigureSurface};

// The size is the program's; what the compositor suggests is not taken.
static void ConfigureToplevel(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
// The close button: the same message X11's WM_DELETE_WINDOW makes.
static void Close(void*, xdg_toplevel*) { PostMessageForWindow(WM_CLOSE, 0, 0, 0); }
static void Bounds(void*, xdg_toplevel*, int32_t, int32_t) {}
static void Capabilities(void*, xdg_toplevel*, wl_array*) {}
static const xdg_toplevel_listener ToplevelListener = {ConfigureToplevel, Close, Bounds,
                                                       Capabilities};

static void DecorationMode(void*, zxdg_toplevel_decoration_v1*, uint32_t) {}
static const zxdg_toplevel_decoration_v1_listener DecorationListener = {DecorationMode};

// The position cannot be asked for: a Wayland client does not place its window.
HWND WaylandOpenWindow(const char* title, int, int, int width, int height) {
  if (!OpenWaylandDisplay()) return nullptr;
  const WaylandGlobals& globals = Globals();
  if (!globals.compositor || !globals.shm || !globals.shmHasXrgb || !globals.shell) return nullptr;
  ClientWidth = width;
  ClientHeight = height;
  Configured = false;
  PreferredScale120 = 0;
  EnteredCount = 0;
  LeftLast = nullptr;
  Surface = wl_compositor_create_surface(globals.compositor);
  wl_surface_add_listener(Surface, &SurfaceListener, nullptr);
  if (globals.viewporter) Viewport = wp_viewporter_get_viewport(globals.viewporter, Surface);
  if (globals.fractionalScale) {
    FractionalScale =
        wp_fractional_scale_manager_v1_get_fractional_scale(globals.fractionalScale, Surface);
    wp_fractional_scale_v1_add_listener(FractionalScale, &FractionalListener, nullptr);
  }
  // The compositor's frame where it offers one, else libdecor's; where
  // libdecor cannot make one either, the window has none.
  if (globals.decorations || !OpenFrame(Surface, title, AppId)) {
    ShellSurface = xdg_wm_base_get_xdg_surface(globals.shell, Surface);
    xdg_surface_add_listener(ShellSurface, &ShellSurfaceListener, nullptr);
    Toplevel = xdg_surface_get_toplevel(ShellSurface);
    xdg_toplevel_add_listener(Toplevel, &ToplevelListener, nullptr);
    xdg_toplevel_set_title(Toplevel, title);
    xdg_toplevel_set_app_id(Toplevel, AppId);
  }
  if (globals.decorations) {
    Decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(globals.decorations, Toplevel);
    zxdg_toplevel_decoration_v1_add_listener(Decoration, &DecorationListener, nullptr);
    zxdg_toplevel_decoration_v1_set_mode(Decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  ApplyLayout(LayoutAt(SurfaceScale()));
  return reinterpret_cast<HWND>(Surface);
}

static int MillisecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 +
                          (now.tv_nsec - start.tv_nsec) / 1000000);
}

// A buffer may be attached only once the first configure is acknowledged:
// the first commit asks for it, and the wait is bounded, as X11's for the map.
// A new surface shows nothing until its first buffer, as a newly mapped X
// window is exposed whole: the next presentation sends all of it.
void WaylandShowWindow() {
  AskToRedraw(0, 0, ClientWidth, ClientHeight);
  if (HasFrame())
    MapFrame();  // libdecor's first commit
  else
    wl_surface_commit(Surface);
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  wl_display* display = CurrentWaylandDisplay();
  while (!Configured) {
    int left = ConfigureWaitMilliseconds - MillisecondsSince(start);
    if (left <= 0) return;
    wl_display_flush(display);
    pollfd connection = {wl_display_get_fd(display), POLLIN, 0};
    poll(&connection, 1, left);
    DispatchWithoutWaiting();
  }
}

void WaylandCloseWindow() {
  DropBuffers();
  if (Decoration) zxdg_toplevel_decoration_v1_destroy(Decoration);
  if (HasFrame()) {
    CloseFrame();
  } else {
    xdg_toplevel_destroy(Toplevel);
    xdg_surface_destroy(ShellSurface);
  }
  if (FractionalScale) wp_fractional_scale_v1_destroy(FractionalScale);
  if (Viewport) wp_viewport_destroy(Viewport);
  wl_surface_destroy(Surface);
  Decoration = nullptr;
  Toplevel = nullptr;
  ShellSurface = nullptr;
  FractionalScale = nullptr;
  Viewport = nullptr;
  Surface = nullptr;
  wl_display_flush(CurrentWaylandDisplay());
}

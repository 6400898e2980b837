// What the files of the Wayland layer offer one another: the connection and
// the globals it binds, the one surface and its scale, and the messages the
// input listeners leave for the shared queue. Each file keeps its own state
// static; this header only names the few routines through which the others
// reach it.
#pragma once

#include <wayland-client.h>

#include "platform/shared/layer.h"

struct wl_shm;
struct wl_compositor;
struct wl_seat;
struct xdg_wm_base;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct zxdg_decoration_manager_v1;

// display.cpp: the one connection and the globals of its registry.
wl_display* OpenWaylandDisplay();     // connects once and binds; null when no compositor answers
wl_display* CurrentWaylandDisplay();  // null until opened, and after closing
void CloseWaylandDisplay();
struct WaylandGlobals {
  wl_compositor* compositor;
  unsigned compositorVersion;
  wl_shm* shm;
  bool shmHasXrgb;
  xdg_wm_base* shell;
  wl_seat* seat;
  wp_viewporter* viewporter;
  wp_fractional_scale_manager_v1* fractionalScale;
  zxdg_decoration_manager_v1* decorations;
  // GNOME's compositor (it alone offers gtk_shell1): mutter 43 places a
  // window at whole logical pixels, so a viewport at a fractional scale is
  // resampled there.
  bool wholeLogicalPositions;
};
const WaylandGlobals& Globals();
// The scale the compositor gives the output, fractional where xdg-output's
// logical size shows one that wl_output.scale rounds up; of the output the
// surface is on, or of the first one before it is on any; 1 without outputs.
double OutputScale(wl_output* output);
wl_output* FirstOutput();
// Dispatches what has come without waiting; false once the connection is lost.
void DispatchWithoutWaiting();
// Waits until something has come from the compositor and dispatches it.
void DispatchWaiting();
// The compositor has handled every request sent so far; events on the way are dispatched.
void RoundTrip();
[[noreturn]] void ReportLostCompositor();

// window.cpp: the one window as an xdg toplevel; the system's hooks that
// make, show and close it.
HWND WaylandOpenWindow(const char* title, int x, int y, int width, int height);
void WaylandShowWindow();
void WaylandCloseWindow();
wl_surface* LiveSurface();  // null when there is none
// The client area in buffer pixels (the surface's, padded where a fractional
// scale leaves a part of a logical pixel) and the surface's logical size.
int BufferWidth();
int BufferHeight();
// A position on the surface, in logical units, as the device pixel under it.
int DevicePixelX(wl_fixed_t x);
int DevicePixelY(wl_fixed_t y);
bool OnClientArea(int x, int y);
// The scale changed (another output, a new preferred scale): the surface's
// size and buffers are set again.
void ScaleMayHaveChanged();
int CursorScale();  // the whole scale a cursor image is drawn at

// frame.cpp: libdecor's frame, where the compositor draws none.
bool OpenFrame(wl_surface* surface, const char* title, const char* appId);
bool HasFrame();  // the live window has libdecor's frame
void SetFrameContentSize(int width, int height);
void MapFrame();
void CloseFrame();
void FrameConfigured();  // window.cpp: the frame's first configure is acknowledged

// present.cpp: the hooks of a presentation, and the buffers, dropped when the
// scale changes the buffer's size.
bool WaylandPreparePresentation();
void WaylandPresentArea(const SurfaceArea& area);
void DropBuffers();

// input.cpp: the seat's pointer and keyboard, and the messages they make.
void WatchSeat(wl_seat* seat);
void PostMessageForWindow(UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
void SetCursorImage();  // again at the new scale
bool WaylandTranslateNextEvent(MSG* message);
bool WaylandWaitForInput();

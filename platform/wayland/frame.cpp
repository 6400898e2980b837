// The window's frame where the compositor draws none (no xdg-decoration:
// weston, mutter): libdecor's, as toolkits have on those desktops. libdecor
// makes the xdg toplevel itself and draws the title bar and borders around
// the surface with its plugin (libdecor-0-plugin-1-cairo), and the size, the
// title, the app id and the close button go through it.
#include <libdecor.h>

#include "platform/wayland/layer.h"

static libdecor* Decorator;
static libdecor_frame* Frame;
static int ContentWidth, ContentHeight;

static void Failed(libdecor*, libdecor_error, const char*) {}
static libdecor_interface DecoratorListener;  // filled in once, the rest reserved

// The size is the program's, whatever the compositor suggests.
static void Configure(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
  libdecor_state* state = libdecor_state_new(ContentWidth, ContentHeight);
  libdecor_frame_commit(frame, state, configuration);
  libdecor_state_free(state);
  // The frame's parts are subsurfaces, whose changes show with the
  // surface's next commit: the window at rest makes none of its own.
  wl_surface_commit(LiveSurface());
  FrameConfigured();
}
static void Close(libdecor_frame*, void*) { PostMessageForWindow(WM_CLOSE, 0, 0, 0); }
static void Commit(libdecor_frame*, void*) { wl_surface_commit(LiveSurface()); }
static void DismissPopup(libdecor_frame*, const char*, void*) {}
static libdecor_frame_interface FrameListener;

bool OpenFrame(wl_surface* surface, const char* title, const char* appId) {
  DecoratorListener.error = Failed;
  FrameListener.configure = Configure;
  FrameListener.close = Close;
  FrameListener.commit = Commit;
  FrameListener.dismiss_popup = DismissPopup;
  if (!Decorator) Decorator = libdecor_new(CurrentWaylandDisplay(), &DecoratorListener);
  if (!Decorator) return false;
  Frame = libdecor_decorate(Decorator, surface, &FrameListener, nullptr);
  if (!Frame) return false;
  libdecor_frame_set_title(Frame, title);
  libdecor_frame_set_app_id(Frame, appId);
  // A fixed window: no handles to resize it, no fullscreen.
  libdecor_frame_unset_capabilities(
      Frame, libdecor_capabilities(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
  return true;
}

bool HasFrame() { return Frame != nullptr; }

void SetFrameContentSize(int width, int height) {
  ContentWidth = width;
  ContentHeight = height;
  libdecor_frame_set_min_content_size(Frame, width, height);
  libdecor_frame_set_max_content_size(Frame, width, height);
}

void MapFrame() { libdecor_frame_map(Frame); }

void CloseFrame() {
  libdecor_frame_unref(Frame);
  Frame = nullptr;
}

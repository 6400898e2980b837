// The connection to the compositor: the globals the layer binds from its
// registry, the outputs and the scale each really has, the dispatching of its
// events, and the end of the process at once when the compositor goes away.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland/layer.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// Set by OpenWaylandDisplay and read by nearly every function below. Registry events fill Bound
// and Outputs, output events then fill each Output, and OutputScale works from whatever has
// arrived so far. A null Connection means closed, and the dispatching functions must not be called
// then.
static wl_display* Connection;
static wl_registry* Registry;
static WaylandGlobals Bound;
static zxdg_output_manager_v1* OutputManager;

// One output, filled piece by piece as its events arrive. A size of 0 means not told yet, which
// OutputScale checks before it divides.
struct Output {
  uint32_t name;  // in the registry
  wl_output* output;
  zxdg_output_v1* described;  // its logical size, when the compositor has xdg-output
  int scale;                  // wl_output.scale: a whole number, rounded up
  int transform;
  int modeWidth, modeHeight;  // the current mode, in device pixels
  int logicalWidth, logicalHeight;
};
constexpr int MostOutputs = 16;
static Output Outputs[MostOutputs];
static int OutputCount;

const WaylandGlobals& Globals() { return Bound; }

// Callers need no failure path, since this does not return. _exit skips exit handlers and static
// destructors, which might otherwise use the dead connection.
[[noreturn]] void ReportLostCompositor() {
  static const char Message[] = "bezier: lost the connection to the display\n";
  ssize_t written = write(STDERR_FILENO, Message, sizeof Message - 1);
  (void)written;
  _exit(1);
}

// Listeners look outputs up by their wl_output instead of keeping an Output pointer, because
// RemoveOutput moves entries within the array.
static Output* Find(wl_output* output) {
  for (int i = 0; i < OutputCount; ++i)
    if (Outputs[i].output == output) return &Outputs[i];
  return nullptr;
}

wl_output* FirstOutput() { return OutputCount > 0 ? Outputs[0].output : nullptr; }

// A sway output at 1.25 says scale 2 and a mode of 1600 x 1200, and its
// xdg-output says the logical size 1280 x 960: the true scale is the mode's
// width over the logical width, where wl_output.scale is that rounded up. A
// mutter output at 2 whose logical size is its mode (its default layout, in
// device pixels) says scale 2, and 2 it is.
double OutputScale(wl_output* output) {
  const Output* found = output ? Find(output) : nullptr;
  if (!found && OutputCount > 0) found = &Outputs[0];
  if (!found) return 1;
  // Odd transform values are the quarter turns, flipped ones included. The logical size is already
  // turned, so a 1600 x 1200 mode on its side with a logical width of 960 must divide 1200 by 960
  // to get 1.25.
  bool turned = found->transform % 2 == 1;  // 90 or 270 degrees: the mode's sides swap
  int modeWidth = turned ? found->modeHeight : found->modeWidth;
  if (found->logicalWidth > 0 && modeWidth > 0) {
    double scale = double(modeWidth) / found->logicalWidth;
    // The quotient is believed only if it rounds up to the announced scale: 1.25 gives 2 and
    // passes, while a quotient of 1 against an announced 2 fails and 2 is returned. A quotient
    // equal to the announced scale also falls through, so a whole scale comes back exact. The 1e-6
    // absorbs rounding error.
    if (std::fabs(scale - found->scale) > 1e-6 && scale > 0 &&
        int(std::ceil(scale - 1e-6)) == found->scale)
      return scale;
  }
  return found->scale > 0 ? found->scale : 1;
}

static void OutputGeometry(void*, wl_output* output, int32_t, int32_t, int32_t, int32_t, int32_t,
                           const char*, const char*, int32_t transform) {
  if (Output* found = Find(output)) found->transform = transform;
}
static void OutputMode(void*, wl_output* output, uint32_t flags, int32_t width, int32_t height,
                       int32_t) {
  Output* found = Find(output);
  // An output may list modes it is not using; only the current one says how many pixels it shows.
  if (!found || !(flags & WL_OUTPUT_MODE_CURRENT)) return;
  found->modeWidth = width;
  found->modeHeight = height;
}
// Done closes a batch of changes, so the scale is worked out from a complete set and not from a
// new mode beside an old scale.
static void OutputDone(void*, wl_output*) { ScaleMayHaveChanged(); }
static void OutputScaleEvent(void*, wl_output* output, int32_t factor) {
  if (Output* found = Find(output)) found->scale = factor;
}
static void OutputName(void*, wl_output*, const char*) {}
// The last two entries, name and description, come with version 4 of wl_output; AddOutput binds 3
// at most.
static const wl_output_listener OutputListener = {OutputGeometry,   OutputMode, OutputDone,
                                                  OutputScaleEvent, OutputName, OutputName};

static void LogicalPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
static void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  if (Output* found = Find(static_cast<wl_output*>(data))) {
    found->logicalWidth = width;
    found->logicalHeight = height;
  }
}
static void DescribedDone(void*, zxdg_output_v1*) { ScaleMayHaveChanged(); }
static void DescribedName(void*, zxdg_output_v1*, const char*) {}
static const zxdg_output_v1_listener DescribedListener = {
    LogicalPosition, LogicalSize, DescribedDone, DescribedName, DescribedName};

// Called both when an output appears and when the manager does, since the registry may announce
// them in either order. Whichever comes second creates the xdg-output, and the described check
// keeps it to one.
static void Describe(Output& output) {
  if (!OutputManager || output.described) return;
  output.described = zxdg_output_manager_v1_get_xdg_output(OutputManager, output.output);
  // The listener's data is the wl_output, which stays valid when RemoveOutput moves the entry.
  zxdg_output_v1_add_listener(output.described, &DescribedListener, output.output);
}

static void AddOutput(uint32_t name, uint32_t version) {
  // Outputs past the sixteenth are ignored; OutputScale then answers for the first one if asked
  // about them.
  if (OutputCount == MostOutputs) return;
  Output& output = Outputs[OutputCount++];
  // The slot may still hold the values of an output removed earlier.
  output = Output{};
  output.name = name;
  output.scale = 1;
  output.output = static_cast<wl_output*>(
      wl_registry_bind(Registry, name, &wl_output_interface, version < 3 ? version : 3));
  wl_output_add_listener(output.output, &OutputListener, nullptr);
  Describe(output);
}

// Runs for every global that goes away; a name that is no output's matches nothing.
static void RemoveOutput(uint32_t name) {
  for (int i = 0; i < OutputCount; ++i) {
    if (Outputs[i].name != name) continue;
    if (Outputs[i].described) zxdg_output_v1_destroy(Outputs[i].described);
    wl_output_destroy(Outputs[i].output);
    // The last entry fills the gap, so the order is not kept and FirstOutput may change. The scale
    // is asked for again only after the list is whole.
    Outputs[i] = Outputs[--OutputCount];
    ScaleMayHaveChanged();
    return;
  }
}

static void ShmFormat(void*, wl_shm*, uint32_t format) {
  if (format == WL_SHM_FORMAT_XRGB8888) Bound.shmHasXrgb = true;
}
static const wl_shm_listener ShmListener = {ShmFormat};

static void Ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
static const xdg_wm_base_listener ShellListener = {Ping};

// Binding a higher version than offered is a protocol error that ends the connection. The wanted
// version is also a ceiling, keeping out events newer than the listeners expect.
static void* Bind(uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
  return wl_registry_bind(Registry, name, interface, offered < wanted ? offered : wanted);
}

// Globals come in no promised order, and a field of Bound stays null when its interface is not
// announced. Each listener is added right after binding, before the events that binding causes can
// be dispatched.
static void Global(void*, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
  if (strcmp(interface, wl_compositor_interface.name) == 0) {
    Bound.compositorVersion = version < 4 ? version : 4;  // 4: damage in buffer pixels
    Bound.compositor =
        static_cast<wl_compositor*>(Bind(name, &wl_compositor_interface, version, 4));
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    Bound.shm = static_cast<wl_shm*>(Bind(name, &wl_shm_interface, version, 1));
    wl_shm_add_listener(Bound.shm, &ShmListener, nullptr);
  } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    Bound.shell = static_cast<xdg_wm_base*>(Bind(name, &xdg_wm_base_interface, version, 2));
    xdg_wm_base_add_listener(Bound.shell, &ShellListener, nullptr);
  } else if (strcmp(interface, wl_seat_interface.name) == 0 && !Bound.seat) {
    // Only the first seat is used; later ones fail the check above and are passed over.
    Bound.seat = static_cast<wl_seat*>(Bind(name, &wl_seat_interface, version, 5));
    WatchSeat(Bound.seat);
  } else if (strcmp(interface, wl_output_interface.name) == 0) {
    AddOutput(name, version);
  } else if (strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
    OutputManager = static_cast<zxdg_output_manager_v1*>(
        Bind(name, &zxdg_output_manager_v1_interface, version, 2));
    for (int i = 0; i < OutputCount; ++i) Describe(Outputs[i]);
  } else if (strcmp(interface, wp_viewporter_interface.name) == 0) {
    Bound.viewporter =
        static_cast<wp_viewporter*>(Bind(name, &wp_viewporter_interface, version, 1));
  } else if (strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
    Bound.fractionalScale = static_cast<wp_fractional_scale_manager_v1*>(
        Bind(name, &wp_fractional_scale_manager_v1_interface, version, 1));
  } else if (strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
    Bound.decorations = static_cast<zxdg_decoration_manager_v1*>(
        Bind(name, &zxdg_decoration_manager_v1_interface, version, 1));
  } else if (strcmp(interface, "gtk_shell1") == 0) {
    Bound.wholeLogicalPositions = true;  // seen, not bound
  }
}
static void GlobalRemove(void*, wl_registry*, uint32_t name) { RemoveOutput(name); }
static const wl_registry_listener RegistryListener = {Global, GlobalRemove};

// Later calls return the same connection. Listeners run inside the two round trips, so
// ScaleMayHaveChanged can be called before this returns.
wl_display* OpenWaylandDisplay() {
  if (Connection) return Connection;
  Connection = wl_display_connect(nullptr);
  if (!Connection) return nullptr;
  Registry = wl_display_get_registry(Connection);
  wl_registry_add_listener(Registry, &RegistryListener, nullptr);
  // The globals, then what binding them sent: the formats, the outputs' modes
  // and scales, their logical sizes.
  RoundTrip();
  RoundTrip();
  return Connection;
}

wl_display* CurrentWaylandDisplay() { return Connection; }

void CloseWaylandDisplay() {
  if (!Connection) return;
  wl_display_disconnect(Connection);  // the compositor lets go of all we made
  Connection = nullptr;
}

void RoundTrip() {
  if (wl_display_roundtrip(Connection) < 0) ReportLostCompositor();
}

// Reads what has come, if anything, and runs its listeners.
void DispatchWithoutWaiting() {
  if (wl_display_dispatch_pending(Connection) < 0) ReportLostCompositor();
  // Reading may be prepared only while the queue is empty, so events are dispatched until it is.
  // Once prepared, each path must either read or cancel.
  while (wl_display_prepare_read(Connection) != 0) {
    if (wl_display_dispatch_pending(Connection) < 0) ReportLostCompositor();
  }
  // Requests are sent before looking for events. EAGAIN only means the socket is full; the rest
  // stays buffered for a later flush.
  if (wl_display_flush(Connection) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(Connection);
    ReportLostCompositor();
  }
  pollfd connection = {wl_display_get_fd(Connection), POLLIN, 0};
  // The zero timeout makes this a glance, not a wait. A hang-up also counts as ready, and the read
  // then fails and reports the loss.
  if (poll(&connection, 1, 0) > 0) {
    if (wl_display_read_events(Connection) < 0) ReportLostCompositor();
  } else {
    wl_display_cancel_read(Connection);
  }
  // Reading only queues the events; this call runs their listeners.
  if (wl_display_dispatch_pending(Connection) < 0) ReportLostCompositor();
}

// Sends buffered requests and sleeps only if no event is already queued. The events handled may
// leave no input message, so the caller must look again.
void DispatchWaiting() {
  if (wl_display_dispatch(Connection) < 0) ReportLostCompositor();
}

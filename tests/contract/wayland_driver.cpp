// The contract against the Wayland layer in a compositor of the test's own
// (sway headless, tests/contract/in-compositor.sh), which puts each window
// at the output's corner. A press or release is a real one: a virtual
// pointer on the compositor's seat, from a second connection, moves over the
// window and presses the button, as a mouse would.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstring>

#include "tests/contract/contract.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static wl_display* Hand;
static wl_seat* Seat;
static wl_output* Output;
static zwlr_virtual_pointer_manager_v1* Pointers;
static zwlr_virtual_pointer_v1* Pointer;
static int OutputWidth, OutputHeight;

const char* ImplementationName() { return "wayland"; }

static void Mode(void*, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if (flags & WL_OUTPUT_MODE_CURRENT) OutputWidth = width, OutputHeight = height;
}
static void Geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                     const char*, int32_t) {}
static void Done(void*, wl_output*) {}
static void Scale(void*, wl_output*, int32_t) {}
static void Name(void*, wl_output*, const char*) {}
static const wl_output_listener OutputListener = {Geometry, Mode, Done, Scale, Name, Name};

static void Global(void*, wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  if (strcmp(interface, wl_seat_interface.name) == 0 && !Seat) {
    Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (strcmp(interface, wl_output_interface.name) == 0 && !Output) {
    Output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    wl_output_add_listener(Output, &OutputListener, nullptr);
  } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0 &&
             version >= 2) {
    Pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 2));
  }
}
static void GlobalRemove(void*, wl_registry*, uint32_t) {}
static const wl_registry_listener RegistryListener = {Global, GlobalRemove};

void PrepareImplementation() {
  Hand = wl_display_connect(nullptr);
  if (!Hand) return;
  wl_registry_add_listener(wl_display_get_registry(Hand), &RegistryListener, nullptr);
  wl_display_roundtrip(Hand);
  wl_display_roundtrip(Hand);
  if (Pointers && Seat && Output)
    Pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer_with_output(Pointers, Seat, Output);
}

void DeliverButton(HWND, bool down, int x, int y) {
  if (!Pointer) return;
  zwlr_virtual_pointer_v1_motion_absolute(Pointer, 0, uint32_t(x), uint32_t(y),
                                          uint32_t(OutputWidth), uint32_t(OutputHeight));
  zwlr_virtual_pointer_v1_frame(Pointer);
  zwlr_virtual_pointer_v1_button(
      Pointer, 0, BTN_LEFT,
      down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(Pointer);
  // The first answer: the compositor has handled the requests. The second:
  // it has also finished sending what they made to the layer's connection,
  // which it does before it reads any client again.
  wl_display_roundtrip(Hand);
  wl_display_roundtrip(Hand);
}

int main() { return RunContract(); }

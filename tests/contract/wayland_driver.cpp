// The contract against the Wayland layer in a compositor of the test's own
// (sway headless, tests/contract/in-compositor.sh), which puts each window
// at the output's corner. A press or release is a real one: a virtual
// pointer on the compositor's seat, from a second connection, moves over the
// window and presses the button, as a mouse would; Control comes from a
// virtual keyboard on the same seat, made before the layer binds the seat's
// keyboard (one made later races against that binding).
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>

#include "platform/wayland/layer.h"
#include "tests/contract/contract.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static wl_display* Hand;
static wl_seat* Seat;
static wl_output* Output;
static zwlr_virtual_pointer_manager_v1* Pointers;
static zwlr_virtual_pointer_v1* Pointer;
static zwp_virtual_keyboard_manager_v1* Keyboards;
static zwp_virtual_keyboard_v1* Keyboard;
static uint32_t ControlMask;  // Control's bit among the keymap's modifiers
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
  } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    Keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}
static void GlobalRemove(void*, wl_registry*, uint32_t) {}
static const wl_registry_listener RegistryListener = {Global, GlobalRemove};

// The default keymap (evdev rules, us), sent as a file the compositor maps;
// in it Control_L is the kernel's KEY_LEFTCTRL.
static void SendKeymap(zwp_virtual_keyboard_v1* keyboard) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap =
      context ? xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  if (!text) return;
  ControlMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
  size_t size = strlen(text) + 1;
  int fd = memfd_create("contract-keymap", MFD_CLOEXEC);
  if (fd >= 0 && write(fd, text, size) == ssize_t(size))
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
  if (fd >= 0) close(fd);
  free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
}

void PrepareImplementation() {
  Hand = wl_display_connect(nullptr);
  if (!Hand) return;
  wl_registry_add_listener(wl_display_get_registry(Hand), &RegistryListener, nullptr);
  wl_display_roundtrip(Hand);
  wl_display_roundtrip(Hand);
  if (Pointers && Seat && Output)
    Pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer_with_output(Pointers, Seat, Output);
  if (Keyboards && Seat) {
    Keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(Keyboards, Seat);
    SendKeymap(Keyboard);
  }
  wl_display_roundtrip(Hand);
}

static void Press(uint32_t button, bool down) {
  zwlr_virtual_pointer_v1_button(
      Pointer, 0, button,
      down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(Pointer);
}

// The other buttons and Control go down before the left press and up after
// the release, as a hand holds them. A virtual keyboard's keys leave the
// compositor's modifier state alone: its client states the modifiers itself.
static void Hold(Held held, bool down) {
  if (held.control && Keyboard) {
    zwp_virtual_keyboard_v1_key(
        Keyboard, 0, KEY_LEFTCTRL,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(Keyboard, down ? ControlMask : 0, 0, 0, 0);
  }
  if (held.right) Press(BTN_RIGHT, down);
  if (held.middle) Press(BTN_MIDDLE, down);
}

void DeliverButton(HWND, bool down, int x, int y, Held held) {
  if (!Pointer) return;
  zwlr_virtual_pointer_v1_motion_absolute(Pointer, 0, uint32_t(x), uint32_t(y),
                                          uint32_t(OutputWidth), uint32_t(OutputHeight));
  zwlr_virtual_pointer_v1_frame(Pointer);
  if (down) Hold(held, true);
  Press(BTN_LEFT, down);
  if (!down) Hold(held, false);
  // The first answer: the compositor has handled the requests. The second:
  // it has also finished sending what they made to the layer's connection,
  // which it does before it reads any client again.
  wl_display_roundtrip(Hand);
  wl_display_roundtrip(Hand);
}

// The layer's own record: the xdg toplevel's surface is there until the
// system window is closed.
bool SystemHasWindow(HWND) { return LiveSurface() != nullptr; }

int main() { return RunContract(); }

// The seat's pointer and keyboard become Win32 messages: their listeners run
// as the compositor's events are dispatched and leave the messages here, and
// the shared queue (platform/shared/queue.cpp) takes them one at a time. A
// left press or release lands on the device pixel under the pointer; one
// outside the client area (a release after a drag off the window, or a press
// on the padding of a fractional scale) is dropped, as on X11. Keys are read
// as keysyms through xkbcommon. The pointer shows the cursor theme's arrow.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <deque>

#include "platform/wayland/layer.h"

static wl_seat* Seat;
static wl_pointer* Pointer;
static wl_keyboard* Keyboard;
static xkb_context* Keys;
static xkb_keymap* Keymap;
static xkb_state* KeyState;
static std::deque<MSG> Waiting;  // made by the listeners, not yet taken

static wl_fixed_t PointerX, PointerY;  // on the surface, while the pointer is over it
static bool OverSurface;
static uint32_t EnterSerial;
static bool RightDown, MiddleDown;

static wl_cursor_theme* CursorTheme;
static int CursorThemeScale;
static wl_surface* CursorSurface;

void PostMessageForWindow(UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
  HWND window = LiveWindowHandle();
  if (!window) return;
  MSG posted = {};
  posted.hwnd = window;
  posted.message = message;
  posted.wParam = wParam;
  posted.lParam = lParam;
  posted.time = time;
  Waiting.push_back(posted);
}

// The class's cursor, the theme's arrow at the window's whole scale; the
// compositor's own where the class names none or no theme has one.
void SetCursorImage() {
  if (!Pointer || !OverSurface || !ClassUsesArrow()) return;
  int scale = CursorScale();
  if (!CursorTheme || CursorThemeScale != scale) {
    if (CursorTheme) wl_cursor_theme_destroy(CursorTheme);
    CursorTheme = wl_cursor_theme_load(nullptr, 24 * scale, Globals().shm);
    CursorThemeScale = scale;
  }
  wl_cursor* cursor = CursorTheme ? wl_cursor_theme_get_cursor(CursorTheme, "left_ptr") : nullptr;
  if (!cursor && CursorTheme) cursor = wl_cursor_theme_get_cursor(CursorTheme, "default");
  if (!cursor || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  if (!CursorSurface) CursorSurface = wl_compositor_create_surface(Globals().compositor);
  wl_surface_set_buffer_scale(CursorSurface, scale);
  wl_surface_attach(CursorSurface, buffer, 0, 0);
  wl_surface_damage(CursorSurface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(CursorSurface);
  wl_pointer_set_cursor(Pointer, EnterSerial, CursorSurface, int32_t(image->hotspot_x) / scale,
                        int32_t(image->hotspot_y) / scale);
}

static bool ModifierHeld(const char* name) {
  return KeyState && xkb_state_mod_name_is_active(KeyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

// Win32's key-state flags in the wParam of mouse messages.
static WPARAM KeyStateFlags(bool leftDown) {
  WPARAM flags = leftDown ? MK_LBUTTON : 0;
  if (RightDown) flags |= MK_RBUTTON;
  if (ModifierHeld(XKB_MOD_NAME_SHIFT)) flags |= MK_SHIFT;
  if (ModifierHeld(XKB_MOD_NAME_CTRL)) flags |= MK_CONTROL;
  if (MiddleDown) flags |= MK_MBUTTON;
  return flags;
}

static void PointerEnter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                         wl_fixed_t y) {
  OverSurface = surface != nullptr && surface == LiveSurface();
  EnterSerial = serial;
  PointerX = x;
  PointerY = y;
  SetCursorImage();
}
static void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) { OverSurface = false; }
static void PointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  PointerX = x;
  PointerY = y;
}

static void PointerButton(void*, wl_pointer*, uint32_t, uint32_t time, uint32_t button,
                          uint32_t state) {
  bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (button == BTN_RIGHT) RightDown = down;
  if (button == BTN_MIDDLE) MiddleDown = down;
  // A press on another surface of ours (a frame's title bar) is the frame's.
  if (button != BTN_LEFT || !OverSurface) return;
  int x = DevicePixelX(PointerX), y = DevicePixelY(PointerY);
  // After a press the compositor goes on sending to us wherever the pointer
  // goes, as X11's implicit grab does; Win32 would not deliver that release.
  if (!OnClientArea(x, y)) return;
  LPARAM position =
      static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x));
  PostMessageForWindow(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, KeyStateFlags(down), position, time);
  Waiting.back().pt = {x, y};  // Wayland tells no screen position
}
static void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
static void PointerFrame(void*, wl_pointer*) {}
static void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
static void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
static void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
static const wl_pointer_listener PointerListener = {
    PointerEnter, PointerLeave,      PointerMotion,   PointerButton,       PointerAxis,
    PointerFrame, PointerAxisSource, PointerAxisStop, PointerAxisDiscrete, PointerAxisDiscrete};

static void KeyboardKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  if (!Keys) Keys = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap =
      Keys ? xkb_keymap_new_from_string(Keys, static_cast<const char*>(text),
                                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
           : nullptr;
  munmap(text, size);
  if (!keymap) return;
  if (KeyState) xkb_state_unref(KeyState);
  if (Keymap) xkb_keymap_unref(Keymap);
  Keymap = keymap;
  KeyState = xkb_state_new(Keymap);
}
static void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
static void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

// Only the keys the program answers; any other key has no use here.
static void KeyboardKey(void*, wl_keyboard*, uint32_t, uint32_t time, uint32_t key,
                        uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !KeyState) return;
  // xkb numbers keys 8 above the kernel's codes the compositor sends.
  xkb_keysym_t symbol = xkb_state_key_get_one_sym(KeyState, key + 8);
  WPARAM virtualKey;
  if (symbol == XKB_KEY_Escape)
    virtualKey = VK_ESCAPE;
  else if (symbol == XKB_KEY_Up)
    virtualKey = VK_UP;
  else
    return;
  PostMessageForWindow(WM_KEYDOWN, virtualKey, 1, time);  // a repeat count of one
}
static void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                              uint32_t locked, uint32_t group) {
  if (KeyState) xkb_state_update_mask(KeyState, depressed, latched, locked, 0, 0, group);
}
static void KeyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
static const wl_keyboard_listener KeyboardListener = {
    KeyboardKeymap, KeyboardEnter, KeyboardLeave, KeyboardKey, KeyboardModifiers, KeyboardRepeat};

static void LetGo() {
  const bool releasable = wl_seat_get_version(Seat) >= WL_POINTER_RELEASE_SINCE_VERSION;
  if (Pointer) releasable ? wl_pointer_release(Pointer) : wl_pointer_destroy(Pointer);
  if (Keyboard) releasable ? wl_keyboard_release(Keyboard) : wl_keyboard_destroy(Keyboard);
  Pointer = nullptr;
  Keyboard = nullptr;
  OverSurface = false;
  RightDown = MiddleDown = false;
}

// On every change, both are fetched again: a pointer kept across a change
// is sent no enter, and so would never know where it is.
static void Capabilities(void*, wl_seat* seat, uint32_t capabilities) {
  LetGo();
  if (capabilities & WL_SEAT_CAPABILITY_POINTER) {
    Pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(Pointer, &PointerListener, nullptr);
  }
  if (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) {
    Keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(Keyboard, &KeyboardListener, nullptr);
  }
}
static void SeatName(void*, wl_seat*, const char*) {}
static const wl_seat_listener SeatListener = {Capabilities, SeatName};

void WatchSeat(wl_seat* seat) {
  Seat = seat;
  wl_seat_add_listener(seat, &SeatListener, nullptr);
}

// Takes what the listeners made, reading the compositor's events without
// waiting when nothing is left. A message made for a window since destroyed
// is dropped.
bool WaylandTranslateNextEvent(MSG* message) {
  if (!CurrentWaylandDisplay()) return false;
  if (Waiting.empty()) DispatchWithoutWaiting();
  while (!Waiting.empty()) {
    MSG next = Waiting.front();
    Waiting.pop_front();
    if (IsLiveWindow(next.hwnd)) {
      *message = next;
      return true;
    }
  }
  return false;
}

bool WaylandWaitForInput() {
  if (!CurrentWaylandDisplay()) return false;
  if (Waiting.empty()) DispatchWaiting();
  return true;
}

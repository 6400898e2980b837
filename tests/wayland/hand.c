/* The hand of the Wayland tests: one long-lived client with a virtual pointer
 * and keyboard on the compositor's seat, which the test scripts drive line by
 * line on standard input, and which answers "ok" once the compositor has
 * handled each line's requests. One client throughout, made before the
 * program starts: a virtual keyboard made later races against the program's
 * binding of the seat's keyboard.
 *   move X Y     the pointer to device pixel corner (X, Y) of its output
 *   pointer N    the pointer to move from now on: one on the Nth output, in
 *                the order the compositor announced them (the first at start)
 *   down | up    the left button
 *   key NAME     a key with that keysym name pressed and released
 *   cover W H    a window of W x H logical pixels of its own, in front
 *   uncover      that window gone
 * wlr_virtual_pointer's absolute motion spans the output's logical box, and
 * its extent is the output's size in device pixels, so X / width of it is
 * exactly the corner of device pixel X. */
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

static struct wl_display *display;
static struct wl_seat *seat;
/* The outputs, each with the virtual pointer that moves over it, made when
 * it is first chosen; their buttons and motion are the seat's one pointer. */
#define MostOutputs 8
static struct Output {
  struct wl_output *output;
  int width, height; /* the current mode, device pixels */
  struct zwlr_virtual_pointer_v1 *pointer;
} outputs[MostOutputs];
static int outputCount;
static struct wl_shm *shm;
static struct wl_compositor *compositor;
static struct xdg_wm_base *shell;
static struct zwlr_virtual_pointer_manager_v1 *pointers;
static struct zwp_virtual_keyboard_manager_v1 *keyboards;
static struct xkb_keymap *keymap;

static void Die(const char *why) {
  fprintf(stderr, "wayland-hand: %s\n", why);
  exit(1);
}

static uint32_t Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static void Mode(void *data, struct wl_output *o, uint32_t flags, int32_t w, int32_t h, int32_t r) {
  (void)o, (void)r;
  struct Output *described = data;
  if (flags & WL_OUTPUT_MODE_CURRENT) described->width = w, described->height = h;
}
static void Geometry(void *d, struct wl_output *o, int32_t x, int32_t y, int32_t pw, int32_t ph,
                     int32_t sp, const char *make, const char *model, int32_t t) {
  (void)d, (void)o, (void)x, (void)y, (void)pw, (void)ph, (void)sp, (void)make, (void)model,
      (void)t;
}
static void Done(void *d, struct wl_output *o) { (void)d, (void)o; }
static void Scale(void *d, struct wl_output *o, int32_t s) { (void)d, (void)o, (void)s; }
static const struct wl_output_listener OutputListener = {Geometry, Mode, Done, Scale, NULL, NULL};

static void Ping(void *d, struct xdg_wm_base *s, uint32_t serial) {
  (void)d;
  xdg_wm_base_pong(s, serial);
}
static const struct xdg_wm_base_listener ShellListener = {Ping};

static void Global(void *d, struct wl_registry *r, uint32_t name, const char *interface,
                   uint32_t version) {
  (void)d;
  if (strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
    seat = wl_registry_bind(r, name, &wl_seat_interface, 1);
  } else if (strcmp(interface, wl_output_interface.name) == 0 && outputCount < MostOutputs) {
    struct Output *added = &outputs[outputCount++];
    added->output = wl_registry_bind(r, name, &wl_output_interface, 1);
    wl_output_add_listener(added->output, &OutputListener, added);
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    shm = wl_registry_bind(r, name, &wl_shm_interface, 1);
  } else if (strcmp(interface, wl_compositor_interface.name) == 0) {
    compositor = wl_registry_bind(r, name, &wl_compositor_interface, 1);
  } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    shell = wl_registry_bind(r, name, &xdg_wm_base_interface, 1);
    xdg_wm_base_add_listener(shell, &ShellListener, NULL);
  } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0 &&
             version >= 2) {
    pointers = wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 2);
  } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    keyboards = wl_registry_bind(r, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
  }
}
static void GlobalRemove(void *d, struct wl_registry *r, uint32_t name) {
  (void)d, (void)r, (void)name;
}
static const struct wl_registry_listener RegistryListener = {Global, GlobalRemove};

/* The default keymap (evdev rules, us), sent as a file the compositor maps. */
static void SendKeymap(struct zwp_virtual_keyboard_v1 *keyboard) {
  struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  keymap = context ? xkb_keymap_new_from_names(context, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
  if (!keymap) Die("no keymap");
  char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  size_t size = strlen(text) + 1;
  int fd = memfd_create("hand-keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != (ssize_t)size) Die("cannot write the keymap");
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
  close(fd);
  free(text);
}

/* The kernel's code of the first key whose first level is that keysym. */
static int KeyNamed(const char *name) {
  xkb_keysym_t wanted = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
  if (wanted == XKB_KEY_NoSymbol) return -1;
  for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap);
       ++code) {
    const xkb_keysym_t *symbols;
    int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols);
    for (int i = 0; i < count; ++i)
      if (symbols[i] == wanted) return (int)code - 8;
  }
  return -1;
}

/* The cover: a white toplevel of its own, which the compositor puts in front. */
static struct wl_surface *coverSurface;
static struct xdg_surface *coverShellSurface;
static struct xdg_toplevel *coverToplevel;
static struct wl_buffer *coverBuffer;
static int coverConfigured;
static void ConfigureCover(void *d, struct xdg_surface *s, uint32_t serial) {
  (void)d;
  xdg_surface_ack_configure(s, serial);
  coverConfigured = 1;
}
static const struct xdg_surface_listener CoverListener = {ConfigureCover};

static void Cover(int width, int height) {
  size_t bytes = (size_t)width * height * 4;
  int fd = memfd_create("hand-cover", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, (off_t)bytes) != 0) Die("no memory for the cover");
  void *pixels = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) Die("no memory for the cover");
  memset(pixels, 0xff, bytes);
  munmap(pixels, bytes);
  struct wl_shm_pool *pool = wl_shm_create_pool(shm, fd, (int32_t)bytes);
  coverBuffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  coverSurface = wl_compositor_create_surface(compositor);
  coverShellSurface = xdg_wm_base_get_xdg_surface(shell, coverSurface);
  xdg_surface_add_listener(coverShellSurface, &CoverListener, NULL);
  coverToplevel = xdg_surface_get_toplevel(coverShellSurface);
  xdg_toplevel_set_app_id(coverToplevel, "cover");
  xdg_toplevel_set_min_size(coverToplevel, width, height);
  xdg_toplevel_set_max_size(coverToplevel, width, height);
  coverConfigured = 0;
  wl_surface_commit(coverSurface);
  while (!coverConfigured)
    if (wl_display_dispatch(display) < 0) Die("lost the compositor");
  wl_surface_attach(coverSurface, coverBuffer, 0, 0);
  wl_surface_damage(coverSurface, 0, 0, width, height);
  wl_surface_commit(coverSurface);
}

static void Uncover(void) {
  if (!coverSurface) return;
  xdg_toplevel_destroy(coverToplevel);
  xdg_surface_destroy(coverShellSurface);
  wl_surface_destroy(coverSurface);
  wl_buffer_destroy(coverBuffer);
  coverSurface = NULL;
}

static struct Output *PointerOn(int index) {
  struct Output *chosen = &outputs[index];
  if (!chosen->pointer)
    chosen->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer_with_output(
        pointers, seat, chosen->output);
  return chosen;
}

int main(void) {
  display = wl_display_connect(NULL);
  if (!display) Die("no compositor answers");
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &RegistryListener, NULL);
  wl_display_roundtrip(display);
  wl_display_roundtrip(display);
  if (!seat || !outputCount || !pointers || !keyboards || !shm || !compositor || !shell)
    Die("the compositor lacks a seat, an output, virtual input (pointer v2, keyboard) or "
        "xdg-shell");
  struct Output *on = PointerOn(0);
  struct zwp_virtual_keyboard_v1 *keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
  SendKeymap(keyboard);
  if (wl_display_roundtrip(display) < 0) Die("lost the compositor");
  printf("ready %d %d\n", on->width, on->height);
  fflush(stdout);

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    int x, y;
    char name[64];
    if (sscanf(line, "move %d %d", &x, &y) == 2) {
      if (x < 0 || y < 0 || x > on->width || y > on->height) Die("a position off the output");
      zwlr_virtual_pointer_v1_motion_absolute(on->pointer, Now(), (uint32_t)x, (uint32_t)y,
                                              (uint32_t)on->width, (uint32_t)on->height);
      zwlr_virtual_pointer_v1_frame(on->pointer);
    } else if (strncmp(line, "down", 4) == 0 || strncmp(line, "up", 2) == 0) {
      zwlr_virtual_pointer_v1_button(
          on->pointer, Now(), BTN_LEFT,
          line[0] == 'd' ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
      zwlr_virtual_pointer_v1_frame(on->pointer);
    } else if (sscanf(line, "pointer %d", &x) == 1) {
      /* An output made since the last line: its global, then its mode. */
      if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0)
        Die("lost the compositor");
      if (x < 1 || x > outputCount) Die("no output of that number");
      on = PointerOn(x - 1);
    } else if (sscanf(line, "key %63s", name) == 1) {
      int code = KeyNamed(name);
      if (code < 0) Die("no key of that name");
      zwp_virtual_keyboard_v1_key(keyboard, Now(), (uint32_t)code, WL_KEYBOARD_KEY_STATE_PRESSED);
      zwp_virtual_keyboard_v1_key(keyboard, Now(), (uint32_t)code, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (sscanf(line, "cover %d %d", &x, &y) == 2) {
      Cover(x, y);
    } else if (strncmp(line, "uncover", 7) == 0) {
      Uncover();
    } else {
      Die("unknown command");
    }
    if (wl_display_roundtrip(display) < 0) Die("lost the compositor");
    printf("ok\n");
    fflush(stdout);
  }
  return 0;
}

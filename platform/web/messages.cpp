// Pointer and key events become Win32 messages one at a time, as the shared
// message queue (platform/shared/queue.cpp) asks for them. The browser's event
// handlers only append to a queue on the page, which is the buffer for a burst
// of input: the program takes one message from it per pass of its loop.
//
// Pointer events, not mouse events: their positions carry fractions of a CSS
// pixel, so at a pixel ratio of 2 every device pixel of the canvas can be
// named. A left press or release over the canvas is a message, anywhere else
// nothing: there is no capture, so a release outside the canvas is not
// delivered, as on Win32. Of the keys only Escape and Up are messages, Up
// while the canvas has the keyboard's focus (a press on it gives it).
//
// Mouse, pen and touch are all the left button, as Windows promotes a touch
// screen's primary touch to the mouse: one pointer at a time, the primary one
// of its kind, and while its press is held no other pointer is input, so a
// second finger adds nothing. A pointercancel (the browser took the touch for
// a pinch or a pan, or lost the pen) is dropped: the person never lifted there,
// and a release would draw a line, or a whole curve, to a place nobody chose;
// the press stays a press without a release, as a gesture leaves it on
// Windows, and the next pointer down is the next press.
#include <emscripten.h>

#include <cstdint>

#include "platform/web/layer.h"

// One queued event as the page hands it over.
struct InputRecord {
  uint32_t message;
  uint32_t wParam;
  uint32_t lParam;
  uint32_t time;
};

// A press or release is a pointer event of button 0 (pointerdown for the first
// button, pointermove for a chord) from the pointer that holds the press, or
// from any primary pointer when none holds it; the position is in device
// pixels of the canvas, packed as Win32 packs it. The messages, keys and flags
// come from here, so the page's script and the program name the same numbers.
// clang-format off
EM_JS(void, ListenToInput, (uint32_t keyDown, uint32_t buttonDown, uint32_t buttonUp, uint32_t escape,
                            uint32_t up, uint32_t leftFlag, uint32_t rightFlag, uint32_t shiftFlag,
                            uint32_t controlFlag, uint32_t middleFlag), {
  const canvas = Module.bezierCanvas;
  const input = Module.bezierInput = [];
  const keys = {"Escape": escape, "ArrowUp": up};
  let holder = null;  // the pointerId whose press was delivered and not yet released
  // The device pixel under a position in CSS pixels, `start` being the
  // canvas's edge. A pointer on device pixel d reports d / devicePixelRatio
  // rounded (Chromium keeps single precision: 274 / 1.25 gives 219.1999969),
  // so that times the ratio it can fall a hair short of d, and plain flooring
  // gives the pixel before. That rounding is below 1/10000 of a device pixel
  // across the canvas, so a position less than 1/4096 of a device pixel short
  // of an edge counts as on it; anything further short is the pixel before. The
  // ratio, not canvas.width over the laid-out width: the layout rounds that
  // width too (Firefox: 426.66668701171875 CSS pixels at 3), while the canvas
  // is 1280 / devicePixelRatio CSS pixels by construction. The canvas is
  // painted from a whole device pixel of the page, so its edge is rounded to
  // one: the layout keeps the gap before it (platform/web/window.cpp) in its
  // own units (Chromium: 1/64 CSS pixel, 0.5625 for 1 / 1.75).
  //
  // A mouse is on whole device pixels of the screen, but the page's origin
  // need not be: at a fractional ratio the browser's bars above the page end
  // inside a device row (Chromium at 1.75: 87 CSS pixels, 152.25 device
  // rows), and the engine paints the page from the nearest whole row, a half
  // downwards (152.25 from 152, 108.75 from 109, 130.5 from 131) while it
  // measures positions from the true origin. So every position of a mouse
  // has one fraction, and the pixel the screen shows under it is the position
  // rounded, a half down. A position whose fraction differs from the mouse's
  // last one is from a pointer that has fractions of its own (a pen, a finger,
  // a sub-pixel mouse, a scroll since), and is floored as it is.
  const Tolerance = 1 / 4096;
  const lastFraction = {};
  const devicePixel = (position, start, axis, mouse) => {
    const at = position * devicePixelRatio - Math.round(start * devicePixelRatio);
    const fraction = at - Math.floor(at + Tolerance);
    const last = lastFraction[axis];  // none before the mouse's first position
    const steady = mouse && (last === undefined || Math.abs(fraction - last) <= 16 * Tolerance);
    if (mouse) lastFraction[axis] = fraction;
    return Math.floor(at + (steady ? 0.5 - Tolerance : Tolerance));
  };
  // The browser's own hit test: the event's position inside the canvas's box.
  // A touch keeps coming to the canvas after it has left it (implicit capture).
  const inBox = (position, start, size) => position >= start && position < start + size;
  // Heard on the window, since a position on the canvas's first row may lie
  // above its box by that fraction of a row.
  const onPointer = (event) => {
    if (event.button !== 0 || !event.isPrimary) return;
    if (holder !== null && event.pointerId !== holder) return;  // another pointer holds the press
    const box = canvas.getBoundingClientRect(), mouse = event.pointerType === "mouse";
    let x = devicePixel(event.clientX, box.left, "x", mouse);
    let y = devicePixel(event.clientY, box.top, "y", mouse);
    if (event.target === canvas && inBox(event.clientX, box.left, box.width) &&
        inBox(event.clientY, box.top, box.height)) {
      // It hit the canvas, so it is a pixel of it: a position in the last
      // hair of the box, which the layout rounds, is the last pixel.
      x = Math.min(Math.max(x, 0), canvas.width - 1);
      y = Math.min(Math.max(y, 0), canvas.height - 1);
    } else if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
      if (event.type === "pointerup" && event.pointerId === holder) holder = null;  // a release off the canvas
      return;
    }
    const down = (event.buttons & 1) !== 0;
    holder = down ? event.pointerId : null;
    if (down) {
      event.preventDefault();  // no text selection or dragging of the canvas
      canvas.focus({preventScroll: true});  // which the prevented press would not give
    }
    const flags = (down ? leftFlag : 0) | (event.buttons & 2 ? rightFlag : 0) |
                  (event.shiftKey ? shiftFlag : 0) | (event.ctrlKey ? controlFlag : 0) |
                  (event.buttons & 4 ? middleFlag : 0);
    input.push([down ? buttonDown : buttonUp, flags, (y << 16) | x, event.timeStamp]);
  };
  // A cancel frees the press without a message.
  const onPointerGone = (event) => {
    if (event.pointerId === holder) holder = null;
  };
  // Escape wherever the focus is; Up only while the canvas has it, otherwise
  // it scrolls the page, back up on a small screen.
  const onKey = (event) => {
    const key = keys[event.key];
    if (key === undefined || (key === up && document.activeElement !== canvas)) return;
    event.preventDefault();  // Up would scroll the page
    input.push([keyDown, key, 1, event.timeStamp]);  // a repeat count of one
  };
  Module.bezierListeners = [[window, "pointerdown", onPointer], [window, "pointerup", onPointer],
                            [window, "pointermove", onPointer], [window, "pointercancel", onPointerGone],
                            [window, "keydown", onKey]];
  Module.bezierListeners.forEach((entry) => entry[0].addEventListener(entry[1], entry[2]));
});
// clang-format on

void StartInput() {
  ListenToInput(WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP, VK_ESCAPE, VK_UP, MK_LBUTTON, MK_RBUTTON,
                MK_SHIFT, MK_CONTROL, MK_MBUTTON);
}

// clang-format off
// The window is gone: what is queued goes with it, and nothing more comes.
EM_JS(void, StopInput, (), {
  const listeners = Module.bezierListeners || [];
  listeners.forEach((entry) => entry[0].removeEventListener(entry[1], entry[2]));
  Module.bezierListeners = [];
  Module.bezierInput = [];
});

EM_JS(bool, TakeInput, (InputRecord* record), {
  const input = Module.bezierInput;
  if (!input || input.length === 0) return false;
  const event = input.shift();
  const at = record >> 2;
  HEAPU32[at] = event[0];      // message
  HEAPU32[at + 1] = event[1];  // wParam
  HEAPU32[at + 2] = event[2];  // lParam
  HEAPU32[at + 3] = Math.round(event[3]);  // time
  return true;
});
// clang-format on

bool TranslateNextEvent(MSG* message) {
  InputRecord record;
  if (!TakeInput(&record)) return false;
  // Only the live window listens, so what is queued is for it.
  message->hwnd = LiveWindowHandle();
  message->message = record.message;
  message->wParam = record.wParam;
  message->lParam = static_cast<LPARAM>(record.lParam);
  message->time = record.time;
  message->pt = {0, 0};
  return true;
}

// The program asks to wait only after a peek found a message, so this wait
// ends at once; otherwise it is a pass of the browser's event loop.
bool WaitForInput() {
  emscripten_sleep(1);
  return true;
}

// The contract against the web layer, run under Node on the stand-ins of
// page-stand-in.js. A press or release is a pointer event of the first button
// on the canvas, at a pixel's corner counted from the canvas's place, as the
// browser hands the layer's listeners on the window a real one that bubbled
// up from the canvas: the mouse, the primary pointer.
#include <emscripten.h>

#include "tests/contract/contract.h"

// clang-format off
// With another button held, the left press and release are a chord: a
// pointermove of button 0, as the browser sends it. The page hears pointers
// on the window, the canvas being the event's target.
EM_JS(void, PointerOnCanvas, (bool down, int x, int y, bool right, bool middle, bool control), {
  const others = (right ? 2 : 0) | (middle ? 4 : 0);
  const type = others ? "pointermove" : down ? "pointerdown" : "pointerup";
  const box = Module.bezierCanvas.getBoundingClientRect();  // the canvas's place on the page
  window.dispatch(type, {
    target: Module.bezierCanvas, pointerId: 1, pointerType: "mouse", isPrimary: true,
    button: 0, buttons: (down ? 1 : 0) | others, clientX: box.left + x / devicePixelRatio,
    clientY: box.top + y / devicePixelRatio, shiftKey: false,
    ctrlKey: control, timeStamp: 0, preventDefault() {}});
});
// clang-format on

const char* ImplementationName() { return "web"; }

void PrepareImplementation() {}

void DeliverButton(HWND, bool down, int x, int y, Held held) {
  PointerOnCanvas(down, x, y, held.right, held.middle, held.control);
}

// The canvas stays on the page, after the end too.
bool SystemHasWindow(HWND) { return true; }

int main() { return RunContract(); }

// The contract against the web layer, run under Node on the stand-ins of
// page-stand-in.js. A press or release is a pointer event of the first button
// on the canvas, at a pixel's corner, as the browser hands the layer's
// listeners on the window a real one that bubbled up from the canvas: the
// mouse, the primary pointer.
#include <emscripten.h>

#include "tests/contract/contract.h"

// clang-format off
EM_JS(void, PointerOnCanvas, (bool down, int x, int y), {
  window.dispatch(down ? "pointerdown" : "pointerup", {
    target: Module.bezierCanvas, pointerId: 1, pointerType: "mouse", isPrimary: true,
    button: 0, buttons: down ? 1 : 0, clientX: x, clientY: y, shiftKey: false, ctrlKey: false,
    timeStamp: 0, preventDefault() {}});
});
// clang-format on

const char* ImplementationName() { return "web"; }

void PrepareImplementation() {}

void DeliverButton(HWND, bool down, int x, int y) { PointerOnCanvas(down, x, y); }

int main() { return RunContract(); }

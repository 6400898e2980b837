// The error box (MessageBoxA): a page has no box of its own that the program could wait on,
// so the text becomes a line on the page below the canvas, and goes to the
// browser's console as well, through the runtime's err (console.warn), where
// emscripten_log put it too: that call's printf, in the WebAssembly and again
// in the script, and its stack reader cost the page 11 KB.
#include <emscripten.h>

#include "platform/web/layer.h"

// clang-format off
EM_JS(void, ShowPageLine, (const char* text), {
  const line = document.createElement("p");
  line.className = "bezier-note";
  line.setAttribute("role", "status");
  line.textContent = UTF8ToString(text);
  document.body.appendChild(line);
});

EM_JS(void, LogError, (const char* text), {
  err(UTF8ToString(text));
});
// clang-format on

// The page has no title for a line of its own, so the caption is not shown.
void ShowErrorBox(const char*, const char* text) {
  LogError(text);
  ShowPageLine(text);
}

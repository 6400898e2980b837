// The process: pausing, and its end. A pause hands the
// thread back to the browser (ASYNCIFY unwinds the program's stack and winds it
// up again when the timer fires), so the frame loop runs unchanged while the
// page stays responsive. At the end the picture stays, and a banner at the
// bottom of the viewport says so, in view at any window size, until a click on
// it or a key; the tab's title says it too.
#include <emscripten.h>

#include "platform/web/layer.h"

// The banner is the page's (page.html): a status, so a screen reader says it.
// clang-format off
EM_JS(void, ShowEnd, (const char* text, const char* titleStart), {
  const title = document.querySelector("title");
  title.textContent = UTF8ToString(titleStart) + title.textContent;
  const banner = document.getElementById("bezier-banner");
  banner.textContent = UTF8ToString(text);
  const dismiss = () => {
    banner.hidden = true;
    removeEventListener("keydown", dismiss);
  };
  banner.addEventListener("click", dismiss);
  addEventListener("keydown", dismiss);
});
// clang-format on

void Pause(DWORD milliseconds) { emscripten_sleep(milliseconds); }

void BeforeExit() {
  StopInput();  // whatever still comes, a second Escape too, does nothing
  KeepPictureAfterEnd();
  ShowEnd("The program has ended. Reload the page to start it again.", "Ended: ");
}

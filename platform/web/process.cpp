// The process: pausing, and its end. A pause hands the
// thread back to the browser (ASYNCIFY unwinds the program's stack and winds it
// up again when the timer fires), so the frame loop runs unchanged while the
// page stays responsive. At the end the picture stays and the page says so.
#include <emscripten.h>

#include <cstdlib>

#include "platform/web/layer.h"

void WINAPI Sleep(DWORD dwMilliseconds) { emscripten_sleep(dwMilliseconds); }

void WINAPI ExitProcess(UINT uExitCode) {
  StopInput();  // whatever still comes, a second Escape too, does nothing
  ShowPageLine("The program has ended. Reload the page to start it again.");
  exit(static_cast<int>(uExitCode));
}

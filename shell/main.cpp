// The entry point: start up, run the frame loop, shut down. Also the entry of
// the GUI-subsystem build on Windows, whose runtime calls main as well.
#include "shell/window.h"

int main() {
  if (!Startup()) Shutdown(StartupFailedExitCode);
  RunFrameLoop();
  Shutdown(static_cast<UINT>(MessageRecord.wParam));
}

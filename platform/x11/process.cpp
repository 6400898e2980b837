// The process: pausing, and its end.
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/x11/layer.h"

void WINAPI Sleep(DWORD dwMilliseconds) {
  timespec left = {static_cast<time_t>(dwMilliseconds / 1000),
                   static_cast<long>(dwMilliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void WINAPI ExitProcess(UINT uExitCode) {
  CloseDisplay();  // the server destroys the window and lets go of the segment
  exit(static_cast<int>(uExitCode));
}

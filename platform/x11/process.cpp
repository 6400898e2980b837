// The process: its module handle, pausing, and its end.
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/x11/layer.h"

static char ModuleToken;

// Only the running program's own module is asked for, by a null name.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  return lpModuleName ? nullptr : reinterpret_cast<HMODULE>(&ModuleToken);
}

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

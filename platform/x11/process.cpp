// The process: pausing, and letting go of the server before the exit.
#include <cerrno>
#include <ctime>

#include "platform/x11/layer.h"

void Pause(DWORD milliseconds) {
  timespec left = {static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void BeforeExit() {
  CloseDisplay();  // the server destroys the window and lets go of the segment
}

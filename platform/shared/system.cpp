// The system the shared layer runs on, picked once.
#include "platform/shared/system.h"

const System& ActiveSystem() {
  static const System& picked = PickSystem();
  return picked;
}

// The pick of a build of the Wayland system alone: the Wayland layer's own tests.
#include "platform/shared/layer.h"

extern const System WaylandSystem;  // platform/wayland/system.cpp

const System& PickSystem() { return WaylandSystem; }

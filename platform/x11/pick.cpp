// The pick of a build of the X11 system alone: the X11 layer's own tests.
#include "platform/shared/layer.h"

extern const System X11System;  // platform/x11/system.cpp

const System& PickSystem() { return X11System; }

// The X11 system's hooks as one table, and the build's pick of it.
#include "platform/x11/layer.h"

extern const System X11System;
const System X11System = {
    OpenSystemWindow,    ShowSystemWindow, CloseSystemWindow,
    PreparePresentation, PresentArea,      TranslateNextEvent,
    WaitForInput,        ShowErrorBox,     Pause,
    BeforeExit,
};

const System& PickSystem() { return X11System; }

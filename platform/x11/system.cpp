// The X11 system's hooks as one table.
#include "platform/x11/layer.h"

extern const System X11System;
const System X11System = {
    OpenSystemWindow,    ShowSystemWindow, CloseSystemWindow,
    PreparePresentation, PresentArea,      TranslateNextEvent,
    WaitForInput,        ShowErrorBox,     Pause,
    BeforeExit,
};

bool X11Answers() { return OpenDisplay() != nullptr; }

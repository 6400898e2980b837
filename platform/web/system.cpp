// The web system's hooks as one table, and the build's pick of it.
#include "platform/web/layer.h"

extern const System WebSystem;
const System WebSystem = {
    OpenSystemWindow,    ShowSystemWindow, CloseSystemWindow,
    PreparePresentation, PresentArea,      TranslateNextEvent,
    WaitForInput,        ShowErrorBox,     Pause,
    BeforeExit,
};

const System& PickSystem() { return WebSystem; }

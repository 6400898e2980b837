// The error box, the pause and the end, as every system's hooks carry them
// out: the box has its OK button alone, so whatever ends it answers IDOK.
#include <cstdlib>

#include "platform/shared/layer.h"

int WINAPI MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT) {
  // Win32 titles a box without a caption "Error".
  ActiveSystem().ShowErrorBox(lpCaption ? lpCaption : "Error", lpText ? lpText : "");
  return IDOK;
}

void WINAPI Sleep(DWORD dwMilliseconds) { ActiveSystem().Pause(dwMilliseconds); }

void WINAPI ExitProcess(UINT uExitCode) {
  ActiveSystem().BeforeExit();
  exit(static_cast<int>(uExitCode));
}

// The contract's reference: Win32 itself (the Windows build, run under Wine).
// A press or release is posted to the window, as the system posts the mouse's.
#include "tests/contract/contract.h"

const char* ImplementationName() { return "win32"; }

void PrepareImplementation() {}

void DeliverButton(HWND window, bool down, int x, int y, Held held) {
  PostMessageA(window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, KeyStateFlags(down, held),
               MAKELPARAM(x, y));
}

bool SystemHasWindow(HWND window) { return IsWindow(window) != FALSE; }

int main() { return RunContract(); }

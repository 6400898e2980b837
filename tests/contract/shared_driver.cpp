// The contract against platform/shared/ alone: its window rules, handles,
// queue and presentation over a scripted system. The script's window is a
// token, presenting shows nothing, and the input is what the rows deliver.
#include <deque>

#include "platform/shared/layer.h"
#include "tests/contract/contract.h"

static char WindowToken;
static std::deque<MSG> Script;

HWND OpenSystemWindow(const char*, int, int, int, int) {
  return reinterpret_cast<HWND>(&WindowToken);
}
void ShowSystemWindow() {}
void CloseSystemWindow() { Script.clear(); }
bool ReadyToPresent() { return true; }
void PresentArea(const SurfaceArea&) {}

bool TranslateNextEvent(MSG* message) {
  if (Script.empty()) return false;
  *message = Script.front();
  Script.pop_front();
  return true;
}

bool WaitForInput() { return false; }  // a script has nothing more to come

const char* ImplementationName() { return "shared"; }

void PrepareImplementation() {}

void DeliverButton(HWND window, bool down, int x, int y) {
  Script.push_back(MSG{window,
                       static_cast<UINT>(down ? WM_LBUTTONDOWN : WM_LBUTTONUP),
                       static_cast<WPARAM>(down ? 1 : 0),
                       static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | x),
                       0,
                       {x, y}});
}

int main() { return RunContract(); }

// The contract against platform/shared/ alone: its window rules, handles,
// queue and presentation over a scripted system. The script's window is a
// token, presenting shows nothing, and the input is what the rows deliver.
#include <cstdio>
#include <deque>

#include "platform/shared/system.h"
#include "tests/contract/contract.h"
#include "tests/support/packed_position.h"

static char WindowToken;
static std::deque<MSG> Script;

static HWND OpenScriptWindow(const char*, int, int, int, int) {
  return reinterpret_cast<HWND>(&WindowToken);
}
static void ShowScriptWindow() {}
static void CloseScriptWindow() { Script.clear(); }
static bool PrepareNothing() { return true; }
static void PresentNothing(const SurfaceArea&) {}

static bool TakeScripted(MSG* message) {
  if (Script.empty()) return false;
  *message = Script.front();
  Script.pop_front();
  return true;
}

static bool NothingMoreToCome() { return false; }  // a script has nothing more to come
static void PrintErrorBox(const char*, const char* text) { fprintf(stderr, "%s\n", text); }
static void PauseNot(DWORD) {}
static void LetGoOfNothing() {}

static const System ScriptedSystem = {
    OpenScriptWindow, ShowScriptWindow,  CloseScriptWindow, PrepareNothing, PresentNothing,
    TakeScripted,     NothingMoreToCome, PrintErrorBox,     PauseNot,       LetGoOfNothing,
};

const System& PickSystem() { return ScriptedSystem; }

const char* ImplementationName() { return "shared"; }

void PrepareImplementation() {}

void DeliverButton(HWND window, bool down, int x, int y, Held held) {
  Script.push_back(MSG{window,
                       static_cast<UINT>(down ? WM_LBUTTONDOWN : WM_LBUTTONUP),
                       KeyStateFlags(down, held),
                       Pack(uint16_t(x), uint16_t(y)),
                       0,
                       {x, y}});
}

bool SystemHasWindow(HWND) { return true; }

int main() { return RunContract(); }

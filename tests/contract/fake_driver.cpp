// The contract against the shell tests' recording fake (tests/fake). Its
// queue is the test's to fill; an empty poll must not make up a quit message
// here, as it does by default for the shell's frame-loop tests.
#include "tests/contract/contract.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/packed_position.h"

const char* ImplementationName() { return "fake"; }

void PrepareImplementation() {
  fake::Reset();
  fake::QuitAfterIdlePolls(1 << 30);
}

void DeliverButton(HWND window, bool down, int x, int y, Held held) {
  fake::QueueMessage(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, KeyStateFlags(down, held),
                     Pack(uint16_t(x), uint16_t(y)), window);
}

bool SystemHasWindow(HWND) { return true; }

int main() { return RunContract(); }
